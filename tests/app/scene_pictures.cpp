/*
 * Measures rendered pictures by sorting pixels into surface and background with one shared test,
 * then counting, boxing or averaging them. The functions that take two pictures compare only the
 * area both have, so a difference in size is not itself counted.
 */
#include "tests/app/scene_pictures.h"

#include <algorithm>

#include "tests/app/scene_session.h"

namespace scene_test {

using testing_support::Image;

long greyPixels(const Image& image)
{
    return testing_support::countPixels(image, [](testing_support::Rgb c) {
        const int hi = std::max({c.r, c.g, c.b});
        const int lo = std::min({c.r, c.g, c.b});
        // Grey means that the channels lie within 2 of each other: (100, 101, 102) counts, (100,
        // 100, 103) does not. The luminance limit leaves out near-black pixels.
        return testing_support::luminance(c) > 24 && hi - lo <= 2;
    });
}

testing_support::Rect silhouette(const Image& image)
{
    const auto box = testing_support::boundingBox(image, surfacePixel());
    return box ? *box : testing_support::Rect{};
}

long silhouetteDifference(const Image& a, const Image& b)
{
    long count = 0;
    const auto lit = surfacePixel();
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            count += lit(a.pixel(x, y)) != lit(b.pixel(x, y));
    return count;
}

// Pixels that stopped being lit are ignored. If (10, 4) and (20, 8) are newly lit, the result is
// (15, 6); with none, it is a default Position, which avoids dividing by zero.
Position meanOfNewlyCovered(const Image& before, const Image& after)
{
    const auto lit = surfacePixel();
    double sumX = 0;
    double sumY = 0;
    long count = 0;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y)
        for (int x = 0; x < std::min(before.width(), after.width()); ++x)
            if (lit(after.pixel(x, y)) && !lit(before.pixel(x, y))) {
                sumX += x;
                sumY += y;
                ++count;
            }
    return count ? Position{sumX / count, sumY / count} : Position{};
}

}  // namespace scene_test
