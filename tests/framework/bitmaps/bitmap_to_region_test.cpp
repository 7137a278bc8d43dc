// BitmapToRegion: which pixels fall inside the region for a key colour and tolerance, its
// orientation, the batching of many runs, and its handles.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/window/LumoraRegion.h"
#include "platform/image/region.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_dir.h"

namespace bitmap_tests {
namespace {

constexpr std::uint32_t kMagentaKey = 16711935;  // red 255, green 0, blue 255
constexpr std::uint32_t kMagenta = 0xFF00FF;     // 0x00RRGGBB
constexpr std::uint32_t kGrey = 0x808080;

std::uint32_t colorRef(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return r | g << 8 | b << 16;
}

class BitmapToRegionTest : public ::testing::Test {
protected:
    // Writes a 24-bit picture and returns its path.
    std::string picture(std::int32_t w, std::int32_t h, const std::vector<std::uint32_t>& pixels,
                        bool topDown = false)
    {
        const std::string path = dir_.file("p" + std::to_string(count_++) + ".bmp");
        EXPECT_TRUE(writeFile(path, buildRgb24(w, h, pixels, topDown)));
        return path;
    }

    // The region must hold exactly the pixels `opaque` names, and nothing outside the picture.
    static void expectPixels(HRGN region, std::int32_t w, std::int32_t h, const std::vector<bool>& opaque)
    {
        for (std::int32_t y = -1; y <= h; ++y)
            for (std::int32_t x = -1; x <= w; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < w && y < h;
                const bool want = inside && opaque[std::size_t(y) * std::size_t(w) + std::size_t(x)];
                ASSERT_EQ(PtInRegion(region, x, y), want) << "pixel " << x << "," << y;
            }
    }

    void TearDown() override { EXPECT_EQ(lumora::liveDrawingObjects(), objectsBefore_); }

    TempDir dir_;
    int count_ = 0;
    std::size_t objectsBefore_ = lumora::liveDrawingObjects();
};

TEST_F(BitmapToRegionTest, NoKeyColourGivesTheWholePicture)
{
    const HRGN region = BitmapToRegion(picture(5, 3, std::vector<std::uint32_t>(15, kGrey)), kMagentaKey, 1);
    ASSERT_NE(region, 0u);
    expectPixels(region, 5, 3, std::vector<bool>(15, true));
    const platform::Rect box = lumora::regionBounds(region);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 5);
    EXPECT_EQ(box.bottom, 3);
    EXPECT_TRUE(DeleteObject(region));
}

TEST_F(BitmapToRegionTest, OnlyKeyColourGivesAnEmptyRegionThatIsStillAHandle)
{
    const HRGN region =
        BitmapToRegion(picture(4, 4, std::vector<std::uint32_t>(16, kMagenta)), kMagentaKey, 1);
    ASSERT_NE(region, 0u);
    EXPECT_TRUE(lumora::isRegion(region));
    EXPECT_TRUE(lumora::regionRectangles(region).empty());
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_TRUE(DeleteObject(region));
}

TEST_F(BitmapToRegionTest, MissingOrBrokenFileGivesZero)
{
    EXPECT_EQ(BitmapToRegion(dir_.file("absent.bmp"), kMagentaKey, 1), 0u);
    const std::string broken = dir_.file("broken.bmp");
    ASSERT_TRUE(writeFile(broken, {'B', 'M', 0, 0}));
    EXPECT_EQ(BitmapToRegion(broken, kMagentaKey, 1), 0u);
}

struct KeyCase {
    std::uint32_t key;  // COLORREF
    std::uint8_t tolerance;
    std::uint32_t pixel;  // 0x00RRGGBB
    bool transparent;
};

TEST_F(BitmapToRegionTest, KeyRangeReachesUpwardByTheTolerance)
{
    const KeyCase cases[] = {
        {kMagentaKey, 1, 0xFF00FF, true},
        {kMagentaKey, 1, 0xFF01FF, true},
        {kMagentaKey, 1, 0xFE00FF, false},  // red below the key
        {kMagentaKey, 1, 0xFF02FF, false},  // green past the tolerance
        {kMagentaKey, 1, 0xFF00FE, false},  // blue below the key
        {kMagentaKey, 0, 0xFF00FF, true},
        {kMagentaKey, 0, 0xFF01FF, false},
        {colorRef(250, 10, 20), 10, 0xFF1414, true},  // 250 + 10 is capped at 255
        {colorRef(250, 10, 20), 10, 0xFA141E, true},  // every channel at its upper bound
        {colorRef(250, 10, 20), 10, 0xFA151E, false},
        {colorRef(250, 10, 20), 255, 0xF9FFFF, false},  // below the key whatever the tolerance
        {colorRef(0, 0, 0), 255, 0xFFFFFF, true},
        // Bits 24-30 of the key play no part.
        {0x7F000000u | kMagentaKey, 1, 0xFF00FF, true},
    };
    for (const KeyCase& c : cases) {
        const HRGN region = BitmapToRegion(picture(1, 1, {c.pixel}), c.key, c.tolerance);
        ASSERT_NE(region, 0u);
        EXPECT_EQ(PtInRegion(region, 0, 0), !c.transparent)
            << std::hex << "key " << c.key << " tolerance " << int(c.tolerance) << " pixel " << c.pixel;
        DeleteObject(region);
    }
}

TEST_F(BitmapToRegionTest, ThreePixelRowGivesTwoOnePixelRectangles)
{
    const HRGN region = BitmapToRegion(picture(3, 1, {kGrey, kMagenta, kGrey}), kMagentaKey, 1);
    const std::vector<platform::Rect> rects = lumora::regionRectangles(region);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].left, 0);
    EXPECT_EQ(rects[0].right, 1);
    EXPECT_EQ(rects[1].left, 2);
    EXPECT_EQ(rects[1].right, 3);
    for (const platform::Rect& r : rects) {
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.bottom, 1);
    }
    DeleteObject(region);
}

TEST_F(BitmapToRegionTest, RowZeroIsTheTopRowForBothRowOrders)
{
    // Only the top row and the left pixel of the bottom row are opaque.
    const std::vector<std::uint32_t> pixels = {kGrey,    kGrey, kGrey,    kMagenta, kMagenta,
                                               kMagenta, kGrey, kMagenta, kMagenta};
    const std::vector<bool> opaque = {true, true, true, false, false, false, true, false, false};
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down file" : "bottom-up file");
        const HRGN region = BitmapToRegion(picture(3, 3, pixels, topDown), kMagentaKey, 1);
        expectPixels(region, 3, 3, opaque);
        DeleteObject(region);
    }
}

TEST_F(BitmapToRegionTest, IndexedAndSixteenBitPicturesShowTrueColours)
{
    BmpRecipe indexed;
    indexed.bitsPerPixel = 4;
    indexed.width = 3;
    indexed.height = 1;
    indexed.colorTable = {Colour{0, 0, 0}, Colour{255, 0, 255}};
    indexed.pixels = {0, 1, 0};
    BmpRecipe deep;
    deep.bitsPerPixel = 16;
    deep.width = 3;
    deep.height = 1;
    deep.pixels = {0x7C1F, 0x0000, 0x7C1F};  // 5-5-5 magenta scales to 255, 0, 255
    const std::vector<bool> indexedOpaque = {true, false, true};
    const std::vector<bool> deepOpaque = {false, true, false};
    const std::string a = dir_.file("indexed.bmp");
    const std::string b = dir_.file("deep.bmp");
    ASSERT_TRUE(writeFile(a, buildBmp(indexed)));
    ASSERT_TRUE(writeFile(b, buildBmp(deep)));
    HRGN region = BitmapToRegion(a, kMagentaKey, 1);
    expectPixels(region, 3, 1, indexedOpaque);
    DeleteObject(region);
    region = BitmapToRegion(b, kMagentaKey, 1);
    expectPixels(region, 3, 1, deepOpaque);
    DeleteObject(region);
}

// Runs alternate with key pixels; `runs` runs in rows of 100, the last row possibly shorter,
// each row shifted so that no two rows coalesce into one band. Around 2000 runs the region
// used to be put together from batches.
TEST_F(BitmapToRegionTest, BatchesOfTwoThousandRunsAreUnited)
{
    for (int runs : {1999, 2000, 2001, 4000, 4001}) {
        SCOPED_TRACE(std::to_string(runs) + " runs");
        const std::int32_t w = 201;
        const std::int32_t h = (runs + 99) / 100;
        std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h), kMagenta);
        std::vector<bool> opaque(pixels.size(), false);
        for (int i = 0; i < runs; ++i) {
            const std::int32_t y = i / 100;
            const std::int32_t x = (i % 100) * 2 + (y % 2);
            pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = kGrey;
            opaque[std::size_t(y) * std::size_t(w) + std::size_t(x)] = true;
        }
        const HRGN region = BitmapToRegion(picture(w, h, pixels), kMagentaKey, 1);
        ASSERT_NE(region, 0u);
        EXPECT_EQ(lumora::regionRectangles(region).size(), std::size_t(runs));
        expectPixels(region, w, h, opaque);
        DeleteObject(region);
    }
}

// The region built at once from all runs has the very rectangles of the union of one region
// per row: rows that repeat the one above coalesce into one band, as a union makes them.
TEST_F(BitmapToRegionTest, SameBandsAsTheUnionOfItsRows)
{
    std::mt19937 random(12);
    for (int round = 0; round < 20; ++round) {
        const std::int32_t w = std::int32_t(1 + random() % 90);
        const std::int32_t h = std::int32_t(1 + random() % 90);
        // Few distinct rows, so that equal rows follow each other often.
        std::vector<std::vector<std::uint32_t>> rowKinds(1 + random() % 4);
        for (auto& kind : rowKinds)
            for (std::int32_t x = 0; x < w; ++x) kind.push_back(random() % 3 == 0 ? kMagenta : kGrey);
        std::vector<std::uint32_t> pixels;
        platform::Region expected;
        for (std::int32_t y = 0; y < h; ++y) {
            const std::vector<std::uint32_t>& row = rowKinds[random() % rowKinds.size()];
            pixels.insert(pixels.end(), row.begin(), row.end());
            std::vector<platform::Rect> runs;
            for (std::int32_t x = 0; x < w; ++x)
                if (row[std::size_t(x)] != kMagenta)
                    runs.push_back(platform::Rect{x, y, x + 1, y + 1});
            ASSERT_TRUE(expected.unite(platform::Region(runs.data(), runs.size())));
        }
        const HRGN region = BitmapToRegion(picture(w, h, pixels), kMagentaKey, 0);
        ASSERT_NE(region, 0u);
        const std::vector<platform::Rect> got = lumora::regionRectangles(region);
        const std::vector<platform::Rect> want = expected.rectangles();
        ASSERT_EQ(got.size(), want.size()) << w << " x " << h;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].left, want[i].left) << i;
            EXPECT_EQ(got[i].top, want[i].top) << i;
            EXPECT_EQ(got[i].right, want[i].right) << i;
            EXPECT_EQ(got[i].bottom, want[i].bottom) << i;
        }
        DeleteObject(region);
    }
}

TEST(BitmapToRegionDeath, KeyWithTheTopBitSetIsARangeError)
{
    EXPECT_EXIT(BitmapToRegion("/nonexistent.bmp", 0x80000000u | kMagentaKey, 1),
                ::testing::ExitedWithCode(201), "Runtime error 201");
}

}  // namespace
}  // namespace bitmap_tests
