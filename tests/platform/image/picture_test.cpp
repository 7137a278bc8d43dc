// Placing one picture in another, the box in a window larger or smaller than itself: what falls
// inside is copied, what falls outside is left out, and nothing around it changes.
#include <gtest/gtest.h>

#include <string>

#include "platform/image/picture.h"

namespace {

using platform::Picture;
using platform::Point;

TEST(PicturePlaceTest, CopiesWhatFallsInsideAndLeavesTheRest)
{
    constexpr std::uint32_t kUnder = 0x102030, kOver = 0xA0B0C0;
    const Picture over(3, 2, kOver);
    for (const Point at : {Point{0, 0}, Point{1, 1}, Point{-1, -1}, Point{2, 3}, Point{-3, 0}, Point{4, 4}}) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        Picture picture(4, 4, kUnder);
        picture.place(over, at);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const bool inside = x >= at.x && x < at.x + 3 && y >= at.y && y < at.y + 2;
                EXPECT_EQ(picture.at(x, y), 0xFF000000u | (inside ? kOver : kUnder)) << x << "," << y;
            }
        }
    }
}

}  // namespace
