// Size of the framework's window in pixels: the requested size, or the screen size
// in full-screen mode, as recorded when the window is created. The view set-up reads
// it, so it lives with the GL-only parts rather than with the window code.
#pragma once

#include <cstdint>

extern std::int32_t Width;
extern std::int32_t Height;
