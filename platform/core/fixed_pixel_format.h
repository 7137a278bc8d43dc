// The one pixel format of a display whose format is fixed rather than chosen among a driver's
// (a web page's WebGL canvas, the display-free backend): double-buffered RGBA, 8 bits a channel,
// with 24 depth and 8 stencil bits, drawing on windows.
#pragma once

#include <vector>

#include "platform/core/pixel_format_cost.h"

namespace platform::core {

const std::vector<OfferedPixelFormat>& fixedPixelFormat();

}  // namespace platform::core
