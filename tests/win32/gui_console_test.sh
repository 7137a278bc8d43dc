#!/usr/bin/env bash
# A GUI-subsystem program as the scene is built (console-line-probe.exe): no console of its own,
# and its standard error and output still reach whoever started it, a file or a pipe, or the
# console of cmd (under a pseudo-terminal, where Wine gives cmd a console); the scene's and
# lumora-demo's --version among them.
#
#   gui_console_test.sh WINE_RUN... -- console-line-probe.exe metaball-scene.exe lumora-demo.exe
set -uo pipefail

wine_run=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do wine_run+=("$1"); shift; done
shift
probe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for exe in "$probe" "$@"; do
  header=$(x86_64-w64-mingw32-objdump -p "$exe")
  grep -qE '^Subsystem[[:space:]]+00000002' <<<"$header" || fail "$(basename "$exe") is not a GUI-subsystem program"
done

"${wine_run[@]}" "$probe" >"$work/out" 2>"$work/err"
code=$?
[ $code -eq 3 ] || fail "exit code $code, not 3"
grep -q 'a line on standard error' "$work/err" || fail "standard error did not reach its file: $(cat "$work/err")"
grep -q 'a line on standard output' "$work/out" || fail "standard output did not reach its file"

# The GUI programs' --version reaches a file too.
for exe in "${@:2}"; do
  name=$(basename "$exe" .exe)
  "${wine_run[@]}" "$exe" --version >"$work/version" 2>"$work/version.err"
  code=$?
  [ $code -eq 0 ] || fail "$name --version: exit code $code: $(cat "$work/version.err")"
  tr -d '\r' <"$work/version" | grep -qxE "$name \(Lumora\) [0-9]+\.[0-9]+\.[0-9]+" ||
    fail "$name --version printed '$(cat "$work/version")'"
done

# cmd in a console: script gives Wine a terminal, and Wine gives cmd a console on it.
# Wine's drive Z: is the root folder.
absolute=$(realpath "$probe")
windows_probe="Z:${absolute//\//\\}"
script -qec "$(printf '%q ' "${wine_run[@]}" cmd /c "$windows_probe")" /dev/null </dev/null >"$work/console" 2>&1
# The console draws with cursor movements: compare the letters alone.
sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/console" | tr -d ' \r\n' >"$work/console.txt"
grep -q 'alineonstandarderror' "$work/console.txt" || fail "standard error did not reach cmd's console: $(head -c 300 "$work/console.txt")"

[ $failures -eq 0 ] && echo "GUI programs and their console: all checks passed"
exit $((failures > 0))
