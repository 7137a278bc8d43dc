// How close a pixel format comes to a request, the same for every backend's
// formats: a lexicographic cost, what matters most first (double buffering as
// asked, no multisampling, no buffer asked for missing altogether, then the
// shortfalls, a slow format, stereo, aux buffers, the extra bits). A buffer
// that is missing altogether weighs more than one with fewer bits.
#pragma once

#include <array>
#include <vector>

#include "platform/gl_context.h"

namespace platform::core {

using PixelFormatCost = std::array<int, 12>;
PixelFormatCost pixelFormatCost(const PixelFormatDescriptor& format, int samples, bool slow,
                                const PixelFormatDescriptor& request);

// A pixel format as the driver offers it: its description, its samples of multisampling,
// whether the driver marks it slow, and whether it can draw on the program's windows.
struct OfferedPixelFormat {
    PixelFormatDescriptor description;
    int samples = 0;
    bool slow = false;
    bool drawsOnWindows = false;
};

// The number (1-based) of the format of least cost among those that draw on windows, 0 for none.
int closestPixelFormat(const std::vector<OfferedPixelFormat>& formats, const PixelFormatDescriptor& request);

}  // namespace platform::core
