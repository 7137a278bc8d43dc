#!/usr/bin/env bash
# The Windows release as a person gets it (scripts/windows-dist): the zip unpacks to the four
# programs, stripped of their symbols (kept beside the zip), importing only system DLLs, the
# command-line tools without OpenGL, the scene a GUI-subsystem program and the others console
# programs; README.txt, LICENSE.txt and the runtimes' licences are there as Windows text; the stripped
# programs run.
#
#   dist_test.sh WINE_RUN... -- SOURCE_DIR BUILD_DIR
set -uo pipefail

wine_run=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do wine_run+=("$1"); shift; done
shift
source_dir=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$source_dir/scripts/windows-dist" "$build" "$work/out" || { echo "FAIL: windows-dist failed" >&2; exit 1; }
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$work/out/lumora-windows.zip") || { echo "FAIL: the zip does not unpack" >&2; exit 1; }
folder="$work/unpacked/lumora-windows"

system_dlls='^(KERNEL32|USER32|GDI32|COMCTL32|OPENGL32|GLU32|msvcrt)\.dll$'
declare -A subsystem=([metaball-scene]=2 [lumora-buttons]=3 [metaball-mesh]=3 [lumora-bmp]=3)
declare -A gl_free=([metaball-mesh]=1 [lumora-bmp]=1)
for name in "${!subsystem[@]}"; do
  exe="$folder/$name.exe"
  [ -f "$exe" ] || { fail "$name.exe is not in the zip"; continue; }
  header=$(x86_64-w64-mingw32-objdump -p "$exe")
  sections=$(x86_64-w64-mingw32-objdump -h "$exe")
  dlls=$(awk '/DLL Name:/ {print $3}' <<<"$header")
  grep -qE "^Subsystem[[:space:]]+0000000${subsystem[$name]}" <<<"$header" ||
    fail "$name.exe: $(grep '^Subsystem' <<<"$header"), not subsystem ${subsystem[$name]}"
  grep -q '\.debug_' <<<"$sections" && fail "$name.exe still carries debugging sections"
  grep -q '\.gnu_debuglink' <<<"$sections" || fail "$name.exe has no link to its symbols"
  [ -s "$work/out/symbols/$name.exe.debug" ] || fail "no symbols kept for $name.exe"
  while read -r dll; do
    [[ $dll =~ $system_dlls ]] || fail "$name.exe imports $dll"
    [ -n "${gl_free[$name]:-}" ] && [[ $dll =~ ^(OPENGL32|GLU32)\.dll$ ]] && fail "$name.exe imports $dll"
  done <<<"$dlls"
done
for picture in roundN roundH roundP starN starH starP; do
  [ -f "$folder/lumora-buttons-pictures/$picture.BMP" ] || fail "$picture.BMP is not in the zip"
done
for text in README.txt LICENSE.txt licences/mingw-w64-runtime.txt licences/gcc-runtime.txt; do
  [ -s "$folder/$text" ] || { fail "$text is not in the zip"; continue; }
  [ "$(grep -c $'\r$' "$folder/$text")" = "$(wc -l <"$folder/$text")" ] || fail "$text has lines without CRLF"
done
for name in "${!subsystem[@]}"; do
  grep -q "^$name.exe" "$folder/README.txt" || fail "README.txt says nothing of $name.exe"
done

# The stripped tools give what the build tree's give.
count=$("${wine_run[@]}" "$folder/metaball-mesh.exe" --count 2>&1 | tr -d '\r')
want=$("${wine_run[@]}" "$build/tools/metaball-mesh/metaball-mesh.exe" --count 2>&1 | tr -d '\r')
[ -n "$want" ] && [ "$count" = "$want" ] || fail "the stripped metaball-mesh.exe says '$count', the build's '$want'"
described=$(cd "$folder" && "${wine_run[@]}" lumora-bmp.exe lumora-buttons-pictures/starN.BMP 2>&1 | tr -d '\r')
grep -q '^48x48 ' <<<"$described" || fail "the stripped lumora-bmp.exe says '$described'"

[ $failures -eq 0 ] && echo "the Windows release: all checks passed"
exit $((failures > 0))
