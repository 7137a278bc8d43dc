/*
 * Integer arithmetic that turns client lengths into pixels and a fractional scale into a whole
 * one.
 */
#include "platform/core/window_scale.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform::core {

std::int32_t scaledLength(std::int32_t units, int scale)
{
    const std::int64_t product = static_cast<std::int64_t>(units) * scale;
    const std::int64_t half = kScaleUnit / 2;
    // Division truncates toward zero, so the half takes the product's sign: -3 at 180 gives (-540
    // - 60) / 120 = -5.
    const std::int64_t rounded = product >= 0 ? (product + half) / kScaleUnit : (product - half) / kScaleUnit;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        rounded, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

int pictureScaleOf(int scale)
{
    return std::max((scale + kScaleUnit - 1) / kScaleUnit, 1);
}

}  // namespace platform::core
