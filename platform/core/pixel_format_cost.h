// How close a pixel format comes to a request, the same for every backend's
// formats: a lexicographic cost, what matters most first (double buffering as
// asked, no multisampling, no buffer asked for missing altogether, then the
// shortfalls, a slow format, stereo, aux buffers, the extra bits). A buffer
// that is missing altogether weighs more than one with fewer bits.
#pragma once

#include <array>

#include "platform/gl_context.h"

namespace platform::core {

using PixelFormatCost = std::array<int, 12>;
PixelFormatCost pixelFormatCost(const PixelFormatDescriptor& format, int samples, bool slow,
                                const PixelFormatDescriptor& request);

}  // namespace platform::core
