#!/usr/bin/env bash
# The Windows build installs as the CMake package Lumora, with its programs in bin/ and their
# data in share/lumora/: the consumer project, every installed header on its own and every
# example build against the installed package with the same toolchain, and the consumer and
# the examples (for a few frames) run under Wine.
#
#   install_test.sh WINE_RUN... -- BUILD_DIR SOURCE_DIR TOOLCHAIN_FILE
set -euo pipefail

wine_run=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do wine_run+=("$1"); shift; done
shift
build=$1
source=$2
toolchain=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }
# run_logged LOG COMMAND...: runs the command, showing its output only when it fails.
run_logged() {
  local log=$1; shift
  "$@" >"$log" 2>&1 || { cat "$log"; fail "failed: $*"; }
}

run_logged "$work/install.log" cmake --install "$build" --prefix "$work/prefix"
for file in bin/metaball-scene.exe bin/metaball-mesh.exe bin/lumora-bmp.exe bin/lumora-buttons.exe \
            share/lumora/lumora-buttons-pictures/roundN.BMP share/doc/lumora/README.md; do
  [ -f "$work/prefix/$file" ] || fail "$file is not installed"
done

# The toolchain confines package searches to the cross root: name the package's folder itself.
package=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DLumora_DIR="$work/prefix/lib/cmake/Lumora")
run_logged "$work/consumer-configure.log" cmake -S "$source/tests/install/consumer" -B "$work/consumer" "${package[@]}"
run_logged "$work/consumer-build.log" cmake --build "$work/consumer"
"${wine_run[@]}" "$work/consumer/consumer.exe"

run_logged "$work/headers-configure.log" cmake -S "$source/tests/install/headers" -B "$work/headers" "${package[@]}"
run_logged "$work/headers-build.log" cmake --build "$work/headers" -j 4

for example in "$source"/examples/*/; do
  name=$(basename "$example")
  run_logged "$work/$name-configure.log" cmake -S "$example" -B "$work/$name" "${package[@]}" \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror"
  run_logged "$work/$name-build.log" cmake --build "$work/$name"
  program=$(find "$work/$name" -maxdepth 1 -name '*.exe' | head -1)
  [ -n "$program" ] || fail "$name built no program"
  "${wine_run[@]}" "$program" 30 || fail "$name exited $?"
done
