#!/usr/bin/env bash
# A first scripts/run, in a fresh tree, builds the program it runs and none of the tests or
# benchmarks, with the options scripts/test gives that tree: configured as scripts/test
# configures it, nothing already built is built again.
#
#   first_run_test.sh SOURCE_DIR WORK_DIR
set -uo pipefail
src=$1
work=$2
tree="$work/first-run"
rm -rf "$tree"
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Without a screen, the run would also build scene-tour to show the program with.
env -u DISPLAY LUMORA_BUILD_DIR="$tree" "$src/scripts/run" --build-only >"$work/first-run.log" 2>&1 ||
  { cat "$work/first-run.log" >&2; fail "scripts/run --build-only failed"; }
[ -x "$tree/app/metaball-scene" ] || fail "the program was not built"
[ -x "$tree/tools/scene-tour/scene-tour" ] || fail "scene-tour was not built"

built_tests=$(find "$tree/tests" "$tree/bench" -type f -executable 2>/dev/null | grep -v '/CMakeFiles/')
[ -z "$built_tests" ] || fail "test or benchmark programs were built: $built_tests"
objects=$(find "$tree/tests" "$tree/bench" -name '*.o' 2>/dev/null | grep -v '/tests/support/' || true)
[ -z "$objects" ] || fail "test or benchmark sources were compiled: $(echo "$objects" | head -5)"

# scripts/test's configure of the same tree, then the program again: nothing to do.
source "$src/scripts/lib.sh"
program_object=$(find "$tree/app" -name 'metaball_scene.cpp.o' | head -1)
[ -n "$program_object" ] || fail "no object of the program found"
before=$(stat -c %y "$program_object")
configure_tree "$tree" "${main_tree_options[@]}" || fail "scripts/test's configure failed"
cmake --build "$tree" --target metaball-scene scene-tour >"$work/first-run-again.log" 2>&1 ||
  { cat "$work/first-run-again.log" >&2; fail "building again failed"; }
after=$(stat -c %y "$program_object")
[ "$before" = "$after" ] || fail "scripts/test's options rebuilt the program"
if grep -q 'Building CXX object' "$work/first-run-again.log"; then
  fail "building again compiled: $(grep 'Building CXX object' "$work/first-run-again.log" | head -5)"
fi
echo "scripts/run built the program and scene-tour only, as scripts/test would configure them."
