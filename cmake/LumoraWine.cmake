# Testing a Windows build under Wine (included by LumoraTesting when cross-compiling for Windows).
#
# GoogleTest is built from Debian's sources with the cross compiler. Every test program runs
# through cmake/wine-run, in a Wine prefix private to the build tree; GUI tests use whatever X
# server DISPLAY names (scripts/test starts one for the whole Windows stage).
set(LUMORA_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
set(LUMORA_WINE_RUN "${PROJECT_SOURCE_DIR}/cmake/wine-run" --prefix "${LUMORA_WINE_PREFIX}" --tests)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMORA_WINE_RUN})

set(LUMORA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${LUMORA_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
