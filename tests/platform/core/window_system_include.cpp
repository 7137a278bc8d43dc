// Compiled by the seam test with the include path of platform_core and platform_null, where a
// window system's header (WINDOW_SYSTEM_HEADER, one test each) must stop the build (see
// tests/platform/core/CMakeLists.txt).
#include WINDOW_SYSTEM_HEADER
