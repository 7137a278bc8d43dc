#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and uses it as a developer and a user would:
# checks what went where, moves the whole tree elsewhere (the programs find their data from
# their own location), builds the consumer project, every installed header on its own and
# every example against the moved package with find_package(Lumora), and runs them (the
# examples for a few frames on the X server in DISPLAY).
#   install_test.sh <build dir> <source dir> <lumora-buttons GUI test>
set -euo pipefail
build=$1
source=$2
buttons_test=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }
# run_logged LOG COMMAND...: runs the command, showing its output only when it fails.
run_logged() {
  local log=$1; shift
  "$@" >"$log" 2>&1 || { cat "$log"; fail "failed: $*"; }
}

run_logged "$work/install.log" cmake --install "$build" --prefix "$work/prefix"
for file in bin/metaball-scene bin/metaball-mesh bin/lumora-bmp bin/lumora-buttons bin/lumora-demo \
            share/lumora/lumora-buttons-pictures/roundN.BMP share/lumora/lumora-buttons-pictures/starP.BMP \
            share/doc/lumora/README.md share/doc/lumora/CONTRIBUTING.md share/doc/lumora/docs/metaball-scene.png \
            share/doc/lumora/examples/spinning-shape/main.cpp \
            lib/cmake/Lumora/LumoraConfig.cmake lib/cmake/Lumora/LumoraConfigVersion.cmake \
            include/framework/Lumora.h include/metaballs/LUMO_MetaBalls.h; do
  [ -f "$work/prefix/$file" ] || fail "$file is not installed"
done
[ ! -e "$work/prefix/bin/lumora-buttons-pictures" ] || fail "data is installed into bin/"

mv "$work/prefix" "$work/moved"
prefix=$work/moved
[ "$("$prefix/bin/metaball-mesh" --count --as-drawn)" = 3704 ] || fail "the installed metaball-mesh counts another surface"

run_logged "$work/consumer-configure.log" cmake -S "$source/tests/install/consumer" -B "$work/consumer" \
  -DCMAKE_PREFIX_PATH="$prefix"
run_logged "$work/consumer-build.log" cmake --build "$work/consumer"
"$work/consumer/consumer"

run_logged "$work/headers-configure.log" cmake -S "$source/tests/install/headers" -B "$work/headers" \
  -DCMAKE_PREFIX_PATH="$prefix"
run_logged "$work/headers-build.log" cmake --build "$work/headers" -j 4

# The examples as a developer copies them: their own folder, warnings as errors.
for example in "$source"/examples/*/; do
  name=$(basename "$example")
  cp -r "$example" "$work/$name-source"
  run_logged "$work/$name-configure.log" cmake -S "$work/$name-source" -B "$work/$name" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror"
  run_logged "$work/$name-build.log" cmake --build "$work/$name"
  program=$(find "$work/$name" -maxdepth 1 -type f -perm -u+x | head -1)
  [ -n "$program" ] || fail "$name built no program"
  "$program" 30 || fail "$name exited $?"
done

# The installed lumora-buttons, moved with its tree, still shows and clicks its pictures.
LUMORA_BUTTONS_PROGRAM="$prefix/bin/lumora-buttons" "$buttons_test"
