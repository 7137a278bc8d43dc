// Reader for Windows icon (.ico) and cursor (.cur) files whose pictures are bitmaps with a
// transparency mask. Pictures stored as PNG are not read. Untrusted data: anything malformed
// gives false, and a picture is chosen from the directory and the pictures' headers before any
// pixels are decoded, so only the pictures taken cost work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/picture_sizes.h"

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

// Icon and cursor files hold a few small pictures; a larger file is no such file.
constexpr std::uint64_t kMaxIconFileBytes = 16 * 1024 * 1024;
// Real files hold a handful of pictures; a directory with more entries is refused. Pictures
// with a side over kMaxIconSide are skipped (the directory cannot even state them).
constexpr std::size_t kMaxIconEntries = 256;

// The picture nearestCursorSize takes for `side`. Only that picture is decoded; false when the file holds
// no candidate or that picture cannot be decoded. `out` is written only on success.
bool readCursorPicture(const std::uint8_t* data, std::size_t size, std::int32_t side, IconPicture& out);

// One picture per size the file holds (of equal sizes the deepest, then the first), in the
// order and under the cap of takeIconSizes. A size whose picture cannot be decoded is left out. False, with
// `out` untouched, when no size can be read.
bool readIconPictures(const std::uint8_t* data, std::size_t size, std::vector<IconPicture>& out);

}  // namespace platform
