// The 32-bit copy of a picture: one value per pixel, blue in bits 0-7, green in 8-15, red in
// 16-23 and bits 24-31 zero, rows top row first, `width` values per row.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image/dib.h"

namespace platform {

// Indexed pixels go through the colour table; bit-field channels are scaled to 0..255.
std::vector<std::uint32_t> dibToBgrx(const Dib& dib);

}  // namespace platform
