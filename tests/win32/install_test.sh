#!/usr/bin/env bash
# The Windows build installs as the CMake package Lumora: the consumer project builds against
# the installed package with the same toolchain and its program runs under Wine.
#
#   install_test.sh WINE_RUN... -- BUILD_DIR CONSUMER_SOURCE TOOLCHAIN_FILE
set -euo pipefail

wine_run=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do wine_run+=("$1"); shift; done
shift
build=$1
consumer=$2
toolchain=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
# The toolchain confines package searches to the cross root: name the package's folder itself.
cmake -S "$consumer" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DLumora_DIR="$work/prefix/lib/cmake/Lumora" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
"${wine_run[@]}" "$work/build/consumer.exe"
