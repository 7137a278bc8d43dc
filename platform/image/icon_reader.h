// Reader for Windows icon (.ico) and cursor (.cur) files whose pictures are bitmaps with a
// transparency mask. Pictures stored as PNG are not read. Untrusted data: anything malformed
// gives false.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct IconPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Hot spot of a cursor (0, 0 for an icon), inside the picture.
    std::int32_t hotX = 0;
    std::int32_t hotY = 0;
    bool cursor = false;
    // 0xAARRGGBB, not premultiplied, rows top first.
    std::vector<std::uint32_t> argb;
};

// Decodes the largest bitmap picture of the file (the first of equally large ones). `out` is
// written only on success.
bool readIconFile(const std::uint8_t* data, std::size_t size, IconPicture& out);

}  // namespace platform
