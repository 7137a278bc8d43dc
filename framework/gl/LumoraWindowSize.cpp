/*
 * Keeps the window's size in logical units and converts it to drawable pixels on request.
 * drawableSize asks the installed source for the current scale at each call, then scales width and
 * height separately through inPixels.
 */
#include "framework/gl/LumoraWindowSize.h"

#include <cstdint>
#include <limits>

#include "framework/gl/LumoraRuntime.h"

std::int32_t Width = 0;
std::int32_t Height = 0;

namespace lumora {
namespace {

DrawableScaleSource scaleSource = nullptr;

// units x pixels / across, rounded to the nearest, halves away from zero: exact in 64 bits,
// since each factor has 32.
std::int32_t inPixels(std::int32_t units, std::int32_t pixels, std::int32_t across)
{
    if (pixels <= 0 || across <= 0)
        return units;
    const std::int64_t product = static_cast<std::int64_t>(units) * pixels;
    // Adding half the divisor with the product's sign rounds halves outwards: 801 units at 3
    // pixels per 2 units give (2403 + 1) / 2 = 1202, and -801 gives -1202.
    const std::int64_t rounded =
        product >= 0 ? (product + across / 2) / across : (product - across / 2) / across;
    if (rounded > std::numeric_limits<std::int32_t>::max() ||
        rounded < std::numeric_limits<std::int32_t>::min())
        runError(RunError::Overflow, "drawableSize (Width or Height in the drawable's pixels)");
    return static_cast<std::int32_t>(rounded);
}

}  // namespace

void setDrawableScaleSource(DrawableScaleSource source)
{
    scaleSource = source;
}

DrawableSize drawableSize()
{
    // Without a source the default scale is 1 throughout, so Width and Height come back unchanged.
    const DrawableScale scale = scaleSource != nullptr ? scaleSource() : DrawableScale{};
    return DrawableSize{inPixels(Width, scale.drawableWidth, scale.clientWidth),
                        inPixels(Height, scale.drawableHeight, scale.clientHeight)};
}

}  // namespace lumora
