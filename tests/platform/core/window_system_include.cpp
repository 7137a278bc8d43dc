// Compiled by the seam test with the include path of platform_core and platform_null, where a
// window system's header must stop the build (see tests/platform/core/CMakeLists.txt).
#include <X11/Xlib.h>
