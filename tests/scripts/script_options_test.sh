#!/usr/bin/env bash
# Every script a person starts answers --help with its text on standard output and exit code 0,
# and refuses an unknown option with exit code 2 and a line on standard error naming it; in
# neither case does it run anything (the tools a script would start are stand-ins here that
# leave a mark). scripts/test also names its stages and refuses an unknown one.
#   script_options_test.sh <source dir>
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mkdir "$work/bin"
for tool in cmake ctest apt-get dpkg-query Xvfb sway swaymsg openbox wine wineserver clang-format \
            x86_64-w64-mingw32-objcopy xdpyinfo touch weston mutter kwin_wayland cage dbus-daemon; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/ran"\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
export PATH="$work/bin:$PATH" LUMORA_BUILD_DIR="$work/build" LUMORA_WIN32_BUILD_DIR="$work/build-win32"

# script: the words after its name for a run that would start something.
scripts=(
  "scripts/run|"
  "scripts/test|"
  "scripts/with-xvfb|-- touch x"
  "scripts/with-sway|-- touch x"
  "scripts/with-compositor|weston -- touch x"
  "scripts/build-windows|"
  "scripts/windows-dist|$work/in $work/out"
  "scripts/check-format|"
  "cmake/wine-run|--prefix $work/prefix x.exe"
  "cmake/wine-session|--prefix $work/prefix -- touch x"
)

# check SCRIPT EXPECTED_EXIT ARGS...: runs it, leaving out, err and the exit code in $work.
check() {
  local script=$1 expected=$2; shift 2
  rm -f "$work/ran"
  "$source_dir/$script" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" = "$expected" ] || fail "$script $*: exit $status, not $expected; $(head -3 "$work/err")"
  [ ! -e "$work/ran" ] || fail "$script $*: ran $(cat "$work/ran")"
  [ ! -e "$work/build" ] && [ ! -e "$work/build-win32" ] || fail "$script $*: made a build tree"
}

for entry in "${scripts[@]}"; do
  script=${entry%%|*}
  read -r -a run <<<"${entry#*|}"
  check "$script" 0 --help "${run[@]}"
  grep -q "$script" "$work/out" || fail "$script --help does not show how to call it: $(head -3 "$work/out")"
  [ ! -s "$work/err" ] || fail "$script --help wrote on standard error: $(cat "$work/err")"
  check "$script" 2 --frobnicate "${run[@]}"
  [ ! -s "$work/out" ] || fail "$script --frobnicate wrote on standard output"
  grep -q -- --frobnicate "$work/err" || fail "$script --frobnicate does not name the option: $(cat "$work/err")"
done

check scripts/test 0 --list
[ "$(tr '\n' ' ' <"$work/out")" = "format unit other sanitizer fuzz windows wayland weston mutter kwin cage web " ] ||
  fail "scripts/test --list: $(cat "$work/out")"
check scripts/test 2 unit nosuchstage
grep -q nosuchstage "$work/err" || fail "scripts/test does not name the unknown stage: $(cat "$work/err")"

# A compositor it does not know, or a scale one of them does not offer, is a wrong option.
check scripts/with-compositor 2 sway -- touch x
grep -q "unknown compositor sway" "$work/err" || fail "with-compositor does not name the compositor: $(cat "$work/err")"
check scripts/with-compositor 2 cage --scale 2 -- touch x
check scripts/with-compositor 2 weston --output 10 -- touch x
# Fractional scales are kwin's alone, and only those of a few decimals from 1 to 4.
for wrong in "weston --scale 1.5" "kwin --scale 4.5" "kwin --scale 1.555" "kwin --scale 0.5" "kwin --scale 1,5"; do
  read -r -a words <<<"$wrong"
  check scripts/with-compositor 2 "${words[@]}" -- touch x
  grep -q "is not one that" "$work/err" || fail "with-compositor $wrong does not refuse the scale: $(cat "$work/err")"
done

[ "$failures" = 0 ] || exit 1
echo "every script answers --help and refuses unknown options"
