// How close a pixel format comes to a request, the same for every backend's
// formats: a lexicographic cost, what matters most first (double buffering as
// asked, no multisampling, no buffer asked for missing altogether, then the
// shortfalls, a slow format, stereo, aux buffers, the extra bits). A buffer
// that is missing altogether weighs more than one with fewer bits.
#pragma once

#include <array>
#include <cstddef>

#include "platform/gl_context.h"

namespace platform::core {

using PixelFormatCost = std::array<int, 12>;
PixelFormatCost pixelFormatCost(const PixelFormatDescriptor& format, int samples, bool slow,
                                const PixelFormatDescriptor& request);

// The number (1-based) of the format of least cost among those drawsOnWindows
// accepts, 0 for none. A format has `description`, `samples` and `slow`.
template <typename Formats, typename DrawsOnWindows>
int closestPixelFormat(const Formats& formats, const PixelFormatDescriptor& request,
                       DrawsOnWindows drawsOnWindows)
{
    int best = 0;
    PixelFormatCost bestCost{};
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (!drawsOnWindows(formats[i]))
            continue;
        const PixelFormatCost c =
            pixelFormatCost(formats[i].description, formats[i].samples, formats[i].slow, request);
        if (best == 0 || c < bestCost) {
            best = static_cast<int>(i) + 1;
            bestCost = c;
        }
    }
    return best;
}

}  // namespace platform::core
