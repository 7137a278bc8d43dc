// The cost of a pixel format against a request (platform/core/pixel_format_cost.h).
#include "platform/core/pixel_format_cost.h"

#include <algorithm>

namespace platform::core {
namespace {

// Clamped at zero so that a surplus never makes a format cheaper: 24 wanted against 16 costs 8,
// against 32 costs 0.
int shortfall(int wanted, int has)
{
    return std::max(wanted - has, 0);
}

// Charges 1 only when something was asked for and the format has none of it: 8 wanted against 0
// gives 1, against 1 gives 0, and a request of 0 costs nothing.
int missing(int wanted, int has)
{
    return wanted > 0 && has == 0 ? 1 : 0;
}

}  // namespace

PixelFormatCost pixelFormatCost(const PixelFormatDescriptor& d, int samples, bool slow,
                                const PixelFormatDescriptor& request)
{
    const bool wantDouble = (request.dwFlags & PFD_DOUBLEBUFFER) != 0;
    const bool hasDouble = (d.dwFlags & PFD_DOUBLEBUFFER) != 0;
    const bool doubleMismatch = (request.dwFlags & PFD_DOUBLEBUFFER_DONTCARE) == 0 && wantDouble != hasDouble;
    const bool stereoMismatch = (request.dwFlags & PFD_STEREO_DONTCARE) == 0 &&
                                ((request.dwFlags & PFD_STEREO) != 0) != ((d.dwFlags & PFD_STEREO) != 0);
    // Sums the bits beyond the request. As the last place of the cost it decides only between
    // formats equal in everything else.
    const int excess =
        std::max(d.cColorBits - request.cColorBits, 0) + std::max(d.cAlphaBits - request.cAlphaBits, 0) +
        std::max(d.cDepthBits - request.cDepthBits, 0) + std::max(d.cStencilBits - request.cStencilBits, 0) +
        std::max(d.cAccumBits - request.cAccumBits, 0);
    // The order of these values is the ranking, because std::array compares from the first element
    // on. Moving one changes which format wins: a missing depth buffer outweighs any shortfall in
    // colour bits.
    return {doubleMismatch ? 1 : 0,
            samples > 0 ? 1 : 0,
            missing(request.cAlphaBits, d.cAlphaBits) + missing(request.cDepthBits, d.cDepthBits) +
                missing(request.cStencilBits, d.cStencilBits) + missing(request.cAccumBits, d.cAccumBits),
            shortfall(request.cColorBits, d.cColorBits),
            shortfall(request.cDepthBits, d.cDepthBits),
            shortfall(request.cAlphaBits, d.cAlphaBits),
            shortfall(request.cStencilBits, d.cStencilBits),
            shortfall(request.cAccumBits, d.cAccumBits),
            slow ? 1 : 0,
            stereoMismatch ? 1 : 0,
            shortfall(request.cAuxBuffers, d.cAuxBuffers),
            excess};
}

int closestPixelFormat(const std::vector<OfferedPixelFormat>& formats, const PixelFormatDescriptor& request)
{
    int best = 0;
    PixelFormatCost bestCost{};
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (!formats[i].drawsOnWindows)
            continue;
        const PixelFormatCost c =
            pixelFormatCost(formats[i].description, formats[i].samples, formats[i].slow, request);
        // A best of 0 also means that bestCost holds no real cost yet. The strict comparison keeps
        // the earlier of two equal formats.
        if (best == 0 || c < bestCost) {
            best = static_cast<int>(i) + 1;
            bestCost = c;
        }
    }
    return best;
}

}  // namespace platform::core
