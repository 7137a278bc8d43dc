// Which pictures of an icon or a cursor are taken, whatever the file kind
// (.ico and .cur read here, Xcursor files, pictures a backend offers): an icon
// takes its sizes largest first under one pixel cap, a cursor the one picture
// nearest the desktop's cursor size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Largest picture side of an icon; larger pictures are left out.
constexpr std::int32_t kMaxIconSide = 256;
// Most pixels of all the sizes of one icon together.
constexpr std::size_t kMaxIconPixels = 4 * 256 * 256;

struct PictureSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 0;  // 0 when the file kind does not say
};

// The pictures an icon may take, in the order it takes them: largest area
// first, of equal areas the wider, then the deeper, then the first offered.
// Pictures with no pixels or a side over kMaxIconSide are left out.
std::vector<std::size_t> iconSizeOrder(const std::vector<PictureSize>& offered);

// Offers the pictures of an icon to `take` in iconSizeOrder while their pixels
// fit in what is left of kMaxIconPixels; `take(index)` answers whether it took
// the picture, and only the pictures taken count against the cap.
template <typename Take>
void takeIconSizes(const std::vector<PictureSize>& offered, Take&& take)
{
    std::size_t pixels = 0;
    for (const std::size_t i : iconSizeOrder(offered)) {
        const std::size_t area = std::size_t(offered[i].width) * std::size_t(offered[i].height);
        if (area <= kMaxIconPixels - pixels && take(i))
            pixels += area;
    }
}

// The cursor picture whose larger side is nearest to `side` (of two as near,
// the larger; of equal sizes, the deepest, then the first); offered.size()
// when none is offered.
std::size_t nearestCursorSize(const std::vector<PictureSize>& offered, std::int32_t side);

}  // namespace platform
