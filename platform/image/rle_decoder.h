// Run-length decoding of BMP pixel data (RLE8 and RLE4). The file codes its lines from the
// bottom up; they land in a Dib (top row first) whose size, depth, stride and zeroed pixel
// buffer are already set. Pixels the data skips keep index 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/image/dib.h"

namespace platform {

// False when a run or a delta leaves the row or the picture, or the data ends before the
// end-of-bitmap marker.
bool decodeRle(const std::uint8_t* data, std::size_t size, bool fourBit, Dib& dib);

}  // namespace platform
