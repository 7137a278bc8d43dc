#!/usr/bin/env bash
# lumora-bmp.exe under Wine: the shipped pictures, their key-colour regions (built by GDI here,
# by pixman on Linux) and bad input, answered exactly as the Linux build of the tool answers
# when one is given (output, messages and exit codes), and sensibly without it.
#
#   lumora_bmp_tool_test.sh WINE_RUN... -- lumora-bmp.exe PICTURE_FOLDER [linux lumora-bmp]
set -uo pipefail

wine_run=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do wine_run+=("$1"); shift; done
shift
tool=$1
pictures=$2
linux_tool=${3:-}

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cp "$pictures"/*.BMP "$dir"/
cd "$dir" || exit 1
head -c 40 starN.BMP >truncated.bmp
printf 'not a bitmap at all, only text\n' >text.bmp

# run NAME ARGS...: the Windows tool's output in NAME.win.*, the Linux one's in NAME.linux.*
run() {
  local name=$1; shift
  "${wine_run[@]}" "$tool" "$@" >"$name.win.out" 2>"$name.win.err"
  echo $? >"$name.win.code"
  sed -i 's/\r$//' "$name.win.out" "$name.win.err"
  if [ -n "$linux_tool" ]; then
    "$linux_tool" "$@" >"$name.linux.out" 2>"$name.linux.err"
    echo $? >"$name.linux.code"
    for part in out err code; do
      cmp -s "$name.win.$part" "$name.linux.$part" ||
        fail "$name: the $part differs from the Linux build's: $(diff "$name.linux.$part" "$name.win.$part" | head -5)"
    done
  fi
}

for picture in roundN roundH roundP starN starH starP; do
  run "$picture" "$picture.BMP"
  [ "$(cat "$picture.win.code")" = 0 ] || fail "$picture.BMP did not load"
  grep -q '^48x48 ' "$picture.win.out" || fail "$picture.BMP: $(cat "$picture.win.out")"
  run "$picture-key" "$picture.BMP" --key 255,0,255 --tolerance 8
  grep -q '^region [1-9][0-9]* rectangles bounds ' "$picture-key.win.out" || fail "$picture.BMP region: $(cat "$picture-key.win.out")"
done

for bad in truncated.bmp text.bmp missing.bmp; do
  run "$bad" "$bad"
  [ "$(cat "$bad.win.code")" = 1 ] || fail "$bad: exit $(cat "$bad.win.code"), not 1"
  [ -s "$bad.win.err" ] || fail "$bad: no message"
done
run bad-key starN.BMP --key 256,0,0
[ "$(cat bad-key.win.code)" = 2 ] || fail "a key channel of 256 was taken"

[ $failures -eq 0 ] && echo "lumora-bmp.exe: all checks passed"
exit $((failures > 0))
