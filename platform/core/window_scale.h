// Scales of windows drawn at their output's scale, as Wayland's fractional-scale protocol gives
// them: pixels across a unit of the client area, in 120ths (120 is one pixel a unit, 180 the 1.5
// of an output whose pixels are reduced to two thirds, 240 two). The GL drawable takes the
// fractional scale exactly; a picture is painted at the whole scale at or above it, which the
// compositor reduces where the two differ.
#pragma once

#include <cstdint>

namespace platform::core {

constexpr int kScaleUnit = 120;

// A length of `units` client units in pixels at `scale` (120ths), rounded to the nearest pixel,
// halves away from zero, as a buffer of a surface at a fractional scale is sized; exact for
// whole scales. Lengths past 32 bits stop at the largest one.
std::int32_t scaledLength(std::int32_t units, int scale);

// The whole scale a picture is painted at for `scale` (120ths): the next whole number at or
// above it, 1 at least.
int pictureScaleOf(int scale);

}  // namespace platform::core
