// The region's rules, from tables of cases, held to by both its storages: pixman's (the desktop
// builds, platform_region_test) and the bands the web build keeps itself
// (platform_region_bands_test). Both must give the same banded rectangles, as the window
// system is handed exactly those.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/image/region.h"

namespace {

using platform::Rect;
using platform::Region;

// Writes the rectangles in their given order as one string, {1,2,5,7} for a single one and nothing
// for an empty list, so one comparison checks number, order and edges, and a failure prints both
// lists.
std::string text(const std::vector<Rect>& rects)
{
    std::string out;
    for (const Rect& r : rects)
        out += "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
               "," + std::to_string(r.bottom) + "}";
    return out;
}

// The given rectangles may overlap, repeat, be empty or come in any order; banded is the exact
// list expected, bands from top to bottom and spans from left to right within each.
struct BandCase {
    const char* name;
    std::vector<Rect> given;
    std::vector<Rect> banded;
};

// In the overlapping case, rows 0 to 5 hold only the span 0 to 10, rows 5 to 10 hold both spans
// joined as 0 to 15, and rows 10 to 15 hold only 5 to 15. Touching bands become one only when
// their spans are equal.
const BandCase kBandCases[] = {
    {"nothing", {}, {}},
    {"one rectangle", {{1, 2, 5, 7}}, {{1, 2, 5, 7}}},
    {"overlapping rectangles cut into bands",
     {{0, 0, 10, 10}, {5, 5, 15, 15}},
     {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}},
    {"touching spans joined", {{0, 0, 5, 5}, {5, 0, 10, 5}}, {{0, 0, 10, 5}}},
    {"equal bands joined", {{0, 0, 5, 5}, {0, 5, 5, 10}}, {{0, 0, 5, 10}}},
    {"spans apart stay apart", {{4, 0, 6, 2}, {0, 0, 2, 2}}, {{0, 0, 2, 2}, {4, 0, 6, 2}}},
    {"empty rectangles left out", {{3, 3, 3, 9}, {1, 1, 2, 2}, {7, 7, 9, 7}}, {{1, 1, 2, 2}}},
    {"a frame around a hole",
     {{0, 0, 9, 3}, {0, 6, 9, 9}, {0, 3, 3, 6}, {6, 3, 9, 6}},
     {{0, 0, 9, 3}, {0, 3, 3, 6}, {6, 3, 9, 6}, {0, 6, 9, 9}}},
    {"the same rectangle twice", {{0, 0, 2, 2}, {0, 0, 2, 2}}, {{0, 0, 2, 2}}},
    {"a band between two that do not join",
     {{0, 0, 4, 2}, {0, 2, 8, 4}, {0, 4, 4, 6}},
     {{0, 0, 4, 2}, {0, 2, 8, 4}, {0, 4, 4, 6}}},
    {"negative coordinates",
     {{-5, -5, 0, 0}, {-2, -2, 3, 3}},
     {{-5, -5, 0, -2}, {-5, -2, 3, 0}, {-2, 0, 3, 3}}},
};

TEST(RegionTest, RectanglesAreKeptBanded)
{
    for (const BandCase& c : kBandCases) {
        SCOPED_TRACE(c.name);
        const Region region(c.given.data(), c.given.size());
        EXPECT_EQ(text(region.rectangles()), text(c.banded));
        EXPECT_EQ(region.rectangleCount(), c.banded.size());
        EXPECT_EQ(region.empty(), c.banded.empty());
    }
}

TEST(RegionTest, UnionBandsBothRegions)
{
    for (const BandCase& c : kBandCases) {
        // The split below needs a first rectangle and at least one more; with none, a count of 1
        // would read past the vector's end.
        if (c.given.size() < 2)
            continue;
        SCOPED_TRACE(c.name);
        // The first rectangle, then the rest added to it.
        Region region(c.given.data(), 1);
        const Region rest(c.given.data() + 1, c.given.size() - 1);
        ASSERT_TRUE(region.unite(rest));
        EXPECT_EQ(text(region.rectangles()), text(c.banded));
    }
}

TEST(RegionTest, PointsBoundsAndCopies)
{
    const Rect frame[] = {{0, 0, 9, 3}, {0, 6, 9, 9}, {0, 3, 3, 6}, {6, 3, 9, 6}};
    const Region region(frame, 4);
    struct Point {
        int x;
        int y;
        bool inside;
    };
    // Right and bottom edges lie outside: x = 8 is in the frame and x = 9 is not. The hole covers
    // 3 to 5 both ways, so (5, 4) is out and (6, 4) is in.
    const Point points[] = {{0, 0, true}, {8, 8, true}, {9, 8, false}, {8, 9, false}, {4, 4, false},
                            {2, 4, true}, {6, 4, true}, {5, 4, false}, {-1, 0, false}};
    for (const Point& p : points) EXPECT_EQ(region.contains(p.x, p.y), p.inside) << p.x << "," << p.y;
    EXPECT_EQ(text({region.bounds()}), text({{0, 0, 9, 9}}));
    EXPECT_EQ(text({Region().bounds()}), text({{0, 0, 0, 0}}));

    Region copy(region);
    Region moved(std::move(copy));
    Region assigned;
    assigned = moved;
    EXPECT_EQ(text(assigned.rectangles()), text(region.rectangles()));
    // Lies clear of the frame, so it adds exactly one rectangle to the copy, 4 + 1 = 5, while the
    // source must keep its 4.
    const Rect more{20, 20, 21, 21};
    assigned.unite(Region(&more, 1));
    EXPECT_EQ(region.rectangleCount(), 4u);
    EXPECT_EQ(assigned.rectangleCount(), 5u);
}

}  // namespace
