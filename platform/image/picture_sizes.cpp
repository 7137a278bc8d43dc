/*
 * Ranks pictures by their stated sizes alone and answers with indexes into `offered`, so callers
 * can go back to their own data. Icons get a filtered, sorted list and cursors a single index.
 */
#include "platform/image/picture_sizes.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

std::vector<std::size_t> iconSizeOrder(const std::vector<PictureSize>& offered)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < offered.size(); ++i)
        if (offered[i].width > 0 && offered[i].height > 0 && offered[i].width <= kMaxIconSide &&
            offered[i].height <= kMaxIconSide)
            order.push_back(i);
    // The sort must be stable to keep equal pictures in offered order. A 64 × 16 and a 32 × 32
    // picture both have 1024 pixels, so the wider one goes first.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
        const PictureSize& a = offered[left];
        const PictureSize& b = offered[right];
        const std::int64_t areaA = std::int64_t(a.width) * a.height;
        const std::int64_t areaB = std::int64_t(b.width) * b.height;
        if (areaA != areaB)
            return areaA > areaB;
        if (a.width != b.width)
            return a.width > b.width;
        return a.bitsPerPixel > b.bitsPerPixel;
    });
    return order;
}

std::size_t nearestCursorSize(const std::vector<PictureSize>& offered, std::int32_t side)
{
    auto largerSide = [](const PictureSize& c) { return std::max(c.width, c.height); };
    // Taken in 64 bits so the difference cannot overflow. For side 32, pictures of 24 and 40 are
    // both 8 away, and 40 wins below.
    auto distance = [&](const PictureSize& c) { return std::abs(std::int64_t(largerSide(c)) - side); };
    // min_element keeps the first of equally good pictures.
    const auto best =
        std::min_element(offered.begin(), offered.end(), [&](const PictureSize& a, const PictureSize& b) {
            if (distance(a) != distance(b))
                return distance(a) < distance(b);
            if (largerSide(a) != largerSide(b))
                return largerSide(a) > largerSide(b);
            return a.bitsPerPixel > b.bitsPerPixel;
        });
    // With nothing offered, best is begin() and end() at once, so the result is 0, which equals
    // offered.size().
    return std::size_t(best - offered.begin());
}

}  // namespace platform
