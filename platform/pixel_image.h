// Putting 32-bit pixels on a window.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

// Copies a width × height block of pixels (0x00RRGGBB, rows top first, `pitch` values from one
// row to the next) to (x, y) of the client area of the window a device context draws on. False
// for a context of no window, a negative size or a pitch shorter than a row.
bool putPixels(DeviceContextHandle dc, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height, const std::uint32_t* pixels, std::int32_t pitch);

}  // namespace platform
