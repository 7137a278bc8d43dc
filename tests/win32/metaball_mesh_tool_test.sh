#!/usr/bin/env bash
# metaball-mesh.exe under Wine: counts, writes and replaces its files, refuses bad input
# leaving nothing behind, and writes the same bytes as the Linux build of the tool when one is
# given.
#
#   metaball_mesh_tool_test.sh WINE_RUN... -- metaball-mesh.exe [linux metaball-mesh]
set -uo pipefail

wine_run=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do wine_run+=("$1"); shift; done
shift
tool=$1
linux_tool=${2:-}

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
mesh() { "${wine_run[@]}" "$tool" "$@"; }

count=$(mesh --count | tr -d '\r') || fail "--count exited $?"
# Welded by default, with one line on stderr on the mesh's shape.
mesh --output shape.obj 2>err.txt || fail "the welded mesh exited $?"
grep -q "^metaball-mesh: closed, 1 part, volume " err.txt || fail "no shape line: $(cat err.txt)"
[[ "$count" =~ ^[1-9][0-9]*$ ]] || fail "--count printed '$count'"

for format in obj ply stl; do
  mesh --format $format --output scene.$format || fail "--format $format exited $?"
  [ -s scene.$format ] || fail "no scene.$format"
done
head -c 2 scene.obj | grep -q '^#' || fail "scene.obj does not start with its comment"
head -c 3 scene.ply | grep -q '^ply' || fail "scene.ply does not start with 'ply'"
# Binary STL: an 80-byte header, the triangle count, 50 bytes per triangle.
[ "$(stat -c %s scene.stl)" -eq $((84 + 50 * count)) ] || fail "scene.stl is not 84 + 50 x $count bytes"

# Standard output takes the same bytes as a file, line ends untranslated.
mesh --format ply >stdout.ply || fail "writing to standard output exited $?"
cmp -s scene.ply stdout.ply || fail "standard output's mesh differs from the file's"

# Writing over an existing file replaces it (a plain rename cannot on Windows).
cp scene.obj before.obj
mesh --quality 20 --output scene.obj || fail "second write exited $?"
cmp -s before.obj scene.obj && fail "scene.obj was not replaced"
ls | grep -q 'tmp-' && fail "a temporary file was left behind"

# A device is written as it stands, never replaced: nothing appears beside it.
mesh --output NUL || fail "writing into NUL exited $?"
ls | grep -qi -e '^nul' -e 'tmp-' && fail "writing into NUL left a file behind"
# A folder is no file to replace: refused with a reason, left as it was.
mkdir folder.obj
mesh --output folder.obj 2>err.txt && fail "writing over a folder succeeded"
grep -q "cannot write folder.obj" err.txt || fail "no message for the folder: $(cat err.txt)"
[ -d folder.obj ] && [ -z "$(ls folder.obj)" ] || fail "the folder was changed"
ls | grep -q 'tmp-' && fail "writing over a folder left a temporary file"

# Ctrl+C (Wine turns SIGINT into it) while the mesh is computed ends the run as Ctrl+C does,
# leaving the old file as it was and no temporary file. Interrupted once it is well into its work.
echo old >kept.obj
mapfile -t spheres < <(for i in $(seq 0 799); do
  echo --sphere
  awk -v i="$i" 'BEGIN { printf "%.3f,%.3f,0,0.01\n", (i % 17) / 20 - 0.4, (i % 13) / 16 - 0.4 }'
done)
mesh --quality 400 --jobs 1 --output kept.obj "${spheres[@]}" 2>/dev/null &
run=$!
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
exe=""
for _ in $(seq 600); do
  # The program's own process: the child of the timeout wine-run ends in (the function runs
  # in a subshell of its own).
  exe=$(pgrep -P "$(pgrep -P $run -x timeout || echo $run)" 2>/dev/null | head -1)
  [ -n "$exe" ] && [ "$(cpu_ticks "$exe")" -ge 20 ] && break
  sleep 0.05
done
[ -n "$exe" ] && kill -INT "$exe"
wait $run
code=$?
[ $code -eq $((0xC000013A & 255)) ] || fail "Ctrl+C while computing gave exit code $code"
[ "$(cat kept.obj)" = old ] || fail "Ctrl+C while computing changed the old file"
ls | grep -q 'tmp-' && fail "Ctrl+C while computing left a temporary file"
rm -f kept.obj

mesh --bogus >out.txt 2>err.txt
[ $? -eq 2 ] || fail "an unknown option did not exit 2"
grep -q "unknown option '--bogus'" err.txt || fail "no message for the unknown option: $(cat err.txt)"
mesh --output missing/scene.obj 2>err.txt && fail "writing into a missing folder succeeded"
[ -s err.txt ] || fail "no message for the missing folder"
[ -e missing ] && fail "the missing folder was created"

if [ -n "$linux_tool" ]; then
  # The welded mesh on several threads, and the triangles exactly as drawn.
  for form in "--jobs 3" "--as-drawn"; do
    for format in obj ply stl; do
      "$linux_tool" $form --format $format --output linux.$format 2>/dev/null || fail "the Linux tool failed on $format"
      mesh $form --format $format --output scene.$format 2>/dev/null
      cmp -s linux.$format scene.$format || fail "scene.$format ($form) differs from the Linux build's"
    done
  done
  [ "$("$linux_tool" --count)" = "$count" ] || fail "the Linux tool counts another number of triangles"
  [ "$("$linux_tool" --count --quality 300)" = "$(mesh --count --quality 300 | tr -d '\r')" ] \
    || fail "the Linux tool counts another number of triangles at quality 300"
fi

[ $failures -eq 0 ] && echo "metaball-mesh.exe: all checks passed"
exit $((failures > 0))
