# The web build (emcmake, scripts/build-web): the programs as .js and .wasm for a page.
include(LumoraWebGL)

# The tests drive desktops and the benchmarks time native code: neither runs in a page.
set(LUMORA_BUILD_TESTS OFF CACHE BOOL "Build the test suite" FORCE)
set(LUMORA_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
