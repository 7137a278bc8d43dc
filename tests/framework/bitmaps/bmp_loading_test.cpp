// LoadBMPFromFile over every accepted layout: size, depth, the palette entry by entry and the
// true colour of every pixel (which also proves the row order).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "framework/window/LumoraBitmap.h"
#include "platform/image/dib_to_bgrx.h"
#include "platform/image/palette.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_dir.h"

namespace bitmap_tests {
namespace {

// The first component, 255 - i, falls by one per entry, so no two entries of a table of up to 256
// are equal and a pixel resolved through the wrong index shows a wrong colour. The other two wrap
// modulo 256: for i = 20, 20 * 13 + 2 = 262 is stored as 6.
std::vector<Colour> makeTable(std::size_t entries)
{
    std::vector<Colour> table(entries);
    for (std::size_t i = 0; i < entries; ++i)
        table[i] = Colour{std::uint8_t(255 - i), std::uint8_t(i * 13 + 2), std::uint8_t(i * 7 + 1)};
    return table;
}

// The top byte stays 0, so a whole-pixel comparison also demands that the reader clears the fourth
// byte.
std::uint32_t bgrx(const Colour& c)
{
    return std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue;
}

// Scales a channel of `bits` bits to 0..255 the way the reader does.
std::uint32_t scale(std::uint32_t v, unsigned bits)
{
    // Adding max / 2 before dividing rounds to nearest. For 5 bits max is 31, so v = 16 gives
    // (4080 + 15) / 31 = 132, where plain truncation would give 131. The ends map exactly: 0 to 0
    // and 31 to 255.
    const std::uint32_t max = (1u << bits) - 1;
    return (v * 255 + max / 2) / max;
}

struct Layout {
    const char* name;
    std::uint32_t headerSize;
    std::uint16_t bitsPerPixel;
    std::uint32_t compression;
    bool topDown;
    // Must be above 0 for depths up to 8, because paint takes indices modulo this number.
    std::size_t tableEntries;  // indexed pictures only
    // Red, green, blue, alpha. Rows without bit fields leave all four at zero.
    std::array<std::uint32_t, 4> masks;
};

// Fills recipe.pixels and returns the colours the reader must show, top row first.
std::vector<std::uint32_t> paint(const Layout& layout, BmpRecipe& recipe)
{
    // The recipe's width, height and colour table must be set before this runs, since the loops
    // and the index lookup read them. Pixels and expected colours are pushed in step, top row
    // first, whatever layout.topDown says.
    std::vector<std::uint32_t> expected;
    const std::int32_t w = recipe.width;
    const std::int32_t h = recipe.height;
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            // At 7 × 4 the largest red is 6 * 37 + 3 * 11 = 255, so nothing wraps. Green depends
            // on y alone (3, 56, 109, 162), which makes swapped rows visible.
            const std::uint32_t r = std::uint32_t(x * 37 + y * 11) & 0xFF;
            const std::uint32_t g = std::uint32_t(y * 53 + 3) & 0xFF;
            const std::uint32_t b = std::uint32_t(x * y * 5 + 9) & 0xFF;
            // The order of the branches matters: plain 16-bit is tested before the general kRgb
            // branch, which is then left with 32-bit pixels, and the last two branches get the
            // layouts with masks.
            if (layout.bitsPerPixel <= 8) {
                // Runs of equal indices as well as changing ones, so both RLE forms occur.
                const std::uint32_t index = std::uint32_t(x < 3 ? y : x + 2 * y) % layout.tableEntries;
                // Row 1 gives 1 1 1 5 6 7 8 with a full table of 256; with 5 entries the modulo
                // turns it into 1 1 1 0 1 2 3, so a short table is never indexed past its end.
                recipe.pixels.push_back(index);
                expected.push_back(bgrx(recipe.colorTable[index]));
            } else if (layout.bitsPerPixel == 24) {
                recipe.pixels.push_back(r << 16 | g << 8 | b);
                expected.push_back(r << 16 | g << 8 | b);
            } else if (layout.compression == kRgb && layout.bitsPerPixel == 16) {
                // Plain 16-bit pixels are 5-5-5: red in bits 10 to 14, green in 5 to 9, blue in 0
                // to 4.
                recipe.pixels.push_back((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
                // The expectation starts from the shortened channel, as the low three bits are
                // lost in the file. Red 37 is stored as 4 and comes back as (1020 + 15) / 31 = 33.
                expected.push_back(scale(r >> 3, 5) << 16 | scale(g >> 3, 5) << 8 | scale(b >> 3, 5));
            } else if (layout.compression == kRgb) {
                // The fourth byte carries noise the reader must ignore.
                recipe.pixels.push_back(0x5A000000u | r << 16 | g << 8 | b);
                expected.push_back(r << 16 | g << 8 | b);
            } else if (layout.bitsPerPixel == 16) {
                // 5-6-5 masks.
                recipe.pixels.push_back((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
                // Green keeps six bits here: 56 is stored as 14 and returns as (3570 + 31) / 63 =
                // 57.
                expected.push_back(scale(r >> 3, 5) << 16 | scale(g >> 2, 6) << 8 | scale(b >> 3, 5));
            } else {
                // Red in the low byte, blue in the third, alpha in the top one.
                recipe.pixels.push_back(0xC3000000u | b << 16 | g << 8 | r);
                // Red and blue swap places relative to the stored pixel, so a reader that ignored
                // the masks would fail. The 0xC3 in the top byte must not appear, whether or not
                // an alpha mask covers it.
                expected.push_back(r << 16 | g << 8 | b);
            }
        }
    }
    return expected;
}

// These masks must agree with the shifts in paint's 16-bit mask branch: 0xF800 is bits 11 to 15,
// 0x07E0 bits 5 to 10, 0x001F bits 0 to 4.
constexpr std::array<std::uint32_t, 4> k565 = {0xF800, 0x07E0, 0x001F, 0};
constexpr std::array<std::uint32_t, 4> kXbgr = {0x000000FF, 0x0000FF00, 0x00FF0000, 0};
// Differs from kXbgr only in naming the top byte as alpha; the expected colours are the same for
// both.
constexpr std::array<std::uint32_t, 4> kAbgr = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};

// Each name becomes a test name and a file name, so it must be unique and hold only letters,
// digits and underscores. The short-table rows have fewer colours than their depth allows, which
// checks the rest of the palette. A new 32-bit row with masks has to keep red in the low byte,
// because paint writes it there.
const Layout kLayouts[] = {
    {"core_1", 12, 1, kRgb, false, 2, {}},
    {"core_4", 12, 4, kRgb, false, 16, {}},
    {"core_8", 12, 8, kRgb, false, 256, {}},
    {"core_24", 12, 24, kRgb, false, 0, {}},
    {"info_1", 40, 1, kRgb, false, 2, {}},
    {"info_4", 40, 4, kRgb, false, 16, {}},
    {"info_4_short_table", 40, 4, kRgb, false, 5, {}},
    {"info_8", 40, 8, kRgb, false, 256, {}},
    {"info_8_short_table", 40, 8, kRgb, false, 7, {}},
    {"info_8_top_down", 40, 8, kRgb, true, 256, {}},
    {"info_16", 40, 16, kRgb, false, 0, {}},
    {"info_16_bitfields", 40, 16, kBitFields, false, 0, k565},
    {"info_24", 40, 24, kRgb, false, 0, {}},
    {"info_24_top_down", 40, 24, kRgb, true, 0, {}},
    {"info_32", 40, 32, kRgb, false, 0, {}},
    {"info_32_top_down", 40, 32, kRgb, true, 0, {}},
    {"info_32_bitfields", 40, 32, kBitFields, false, 0, kXbgr},
    {"info_32_alphabitfields", 40, 32, kAlphaBitFields, false, 0, kAbgr},
    {"info_rle8", 40, 8, kRle8, false, 256, {}},
    {"info_rle8_short_table", 40, 8, kRle8, false, 9, {}},
    {"info_rle4", 40, 4, kRle4, false, 16, {}},
    {"info_rle4_short_table", 40, 4, kRle4, false, 6, {}},
    {"v2_16_bitfields", 52, 16, kBitFields, false, 0, k565},
    {"v3_32_alphabitfields", 56, 32, kAlphaBitFields, true, 0, kAbgr},
    {"v4_8", 108, 8, kRgb, false, 256, {}},
    {"v4_24", 108, 24, kRgb, false, 0, {}},
    {"v5_4_rle", 124, 4, kRle4, false, 16, {}},
    {"v5_32_bitfields", 124, 32, kBitFields, true, 0, kXbgr},
    {"v5_32", 124, 32, kRgb, false, 0, {}},
};

class BmpLoading : public ::testing::TestWithParam<Layout> {
protected:
    TempDir dir_;
};

// Builds a file from the layout, loads it through the file route, then checks geometry, pixels,
// palette and finally that nothing is left alive.
TEST_P(BmpLoading, KeepsSizeDepthColoursAndPalette)
{
    const Layout& layout = GetParam();
    BmpRecipe recipe;
    recipe.headerSize = layout.headerSize;
    recipe.bitsPerPixel = layout.bitsPerPixel;
    recipe.compression = layout.compression;
    recipe.topDown = layout.topDown;
    recipe.width = 7;  // odd, so rows carry padding
    recipe.height = 4;
    recipe.colorTable = makeTable(layout.tableEntries);
    std::copy(std::begin(layout.masks), std::end(layout.masks), recipe.masks);
    // Has to follow the size and colour table assignments and precede buildBmp, which needs the
    // pixels paint adds.
    const std::vector<std::uint32_t> expected = paint(layout, recipe);
    const std::string path = dir_.file(std::string(layout.name) + ".bmp");
    ASSERT_TRUE(writeFile(path, buildBmp(recipe)));

    // Counted just before the load, so the comparison at the end concerns only what the load
    // created.
    const std::size_t before = lumora::liveDrawingObjects();
    HPALETTE pal = 0;
    const HBITMAP bitmap = LoadBMPFromFile(path, pal);
    ASSERT_NE(bitmap, 0u);
    ASSERT_NE(pal, 0u);

    lumora::BitmapDescription d;
    ASSERT_TRUE(lumora::describeBitmap(bitmap, d));
    EXPECT_EQ(d.width, 7);
    EXPECT_EQ(d.height, 4);
    // The bitmap keeps the depth of its file; it is not widened to 32 bits on loading.
    EXPECT_EQ(std::uint32_t(d.bitsPixel) * d.planes, layout.bitsPerPixel);
    // At 24 bits, 7 pixels take 21 bytes and a row is padded to 24.
    EXPECT_EQ(d.widthBytes % 4, 0);

    // One comparison covers both row directions, because the expected colours are top row first
    // for bottom-up and top-down files alike.
    EXPECT_EQ(platform::dibToBgrx(*lumora::findBitmap(bitmap)), expected);

    const platform::Palette* palette = lumora::findPalette(pal);
    ASSERT_NE(palette, nullptr);
    for (int i = 0; i < platform::kPaletteEntries; ++i) {
        const platform::PaletteEntry& e = palette->entries[std::size_t(i)];
        // Keeps its default value for entries past the end of a short table, such as 7 to 255 of
        // info_8_short_table.
        platform::PaletteEntry want;
        if (layout.bitsPerPixel > 8) {
            // Pictures above 8 bits have no table of their own to show, so the halftone palette is
            // expected.
            want = platform::halftonePalette().entries[std::size_t(i)];
        } else if (std::size_t(i) < recipe.colorTable.size()) {
            const Colour& c = recipe.colorTable[std::size_t(i)];
            want = platform::PaletteEntry{c.red, c.green, c.blue, 0};
        }
        EXPECT_EQ(e.red, want.red) << "entry " << i;
        EXPECT_EQ(e.green, want.green) << "entry " << i;
        EXPECT_EQ(e.blue, want.blue) << "entry " << i;
        EXPECT_EQ(e.flags, 0) << "entry " << i;
    }

    // The caller owns both handles, and deleting these two must bring the count back to where it
    // was; a helper object left behind by the load would show here.
    EXPECT_TRUE(DeleteObject(pal));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(lumora::liveDrawingObjects(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, BmpLoading, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& param) {
                             return std::string(param.param.name);
                         });

TEST(BmpLoadingFile, MissingFileLeavesPaletteAlone)
{
    // An arbitrary non-zero value, so that a failing load which cleared or replaced the handle
    // would be noticed.
    HPALETTE pal = 12345;
    EXPECT_EQ(LoadBMPFromFile("/nonexistent/picture.bmp", pal), 0u);
    EXPECT_EQ(pal, 12345u);
    TempDir dir;
    EXPECT_EQ(LoadBMPFromFile(dir.path(), pal), 0u) << "a folder is no picture";
    EXPECT_EQ(pal, 12345u);
}

TEST(BmpLoadingFile, TwoLoadsGiveIndependentObjects)
{
    TempDir dir;
    const std::string path = dir.file("two.bmp");
    ASSERT_TRUE(writeFile(path, buildRgb24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF})));
    HPALETTE pal1 = 0;
    HPALETTE pal2 = 0;
    const HBITMAP b1 = LoadBMPFromFile(path, pal1);
    const HBITMAP b2 = LoadBMPFromFile(path, pal2);
    ASSERT_NE(b1, 0u);
    ASSERT_NE(b2, 0u);
    EXPECT_NE(b1, b2);
    EXPECT_NE(pal1, pal2);
    EXPECT_TRUE(DeleteObject(b1));
    EXPECT_NE(lumora::findBitmap(b2), nullptr) << "deleting one copy leaves the other";
    // The second delete must fail and must not touch b2, which is still deleted successfully
    // below.
    EXPECT_FALSE(DeleteObject(b1)) << "a deleted handle names nothing";
    EXPECT_TRUE(DeleteObject(b2));
    EXPECT_TRUE(DeleteObject(pal1));
    EXPECT_TRUE(DeleteObject(pal2));
    EXPECT_FALSE(DeleteObject(0));
}

// Lines the RLE data skips (end of line, delta) keep index 0.
TEST(BmpLoadingRle, EndOfLineAndDeltaLeaveIndexZero)
{
    BmpRecipe recipe;
    recipe.bitsPerPixel = 8;
    recipe.compression = kRle8;
    recipe.width = 4;
    recipe.height = 3;
    recipe.colorTable = makeTable(4);
    // Placeholder pixels for a 4 × 3 picture; they only let buildBmp produce a complete file whose
    // pixel data is then replaced.
    recipe.pixels.assign(12, 0);
    std::vector<std::uint8_t> file = buildBmp(recipe);
    // Replace the pixel data: bottom line "2 2", end of line; delta (1, 1) to x = 1 of the top
    // line; one 3; end of bitmap.
    const std::uint32_t offset = file[10] | file[11] << 8;
    file.resize(offset);
    // After the end of line the position is x = 0 of the middle line, and the delta moves it one
    // right and one up. The middle line is therefore never written.
    const std::uint8_t rle[] = {2, 2, 0, 0, 0, 2, 1, 1, 1, 3, 0, 1};
    file.insert(file.end(), std::begin(rle), std::end(rle));
    // The image size field is four little-endian bytes at 34; the 12 bytes of the new stream fit
    // in the first. The old value would describe the data just removed.
    file[34] = sizeof rle;
    file[35] = file[36] = file[37] = 0;
    HPALETTE pal = 0;
    const HBITMAP bitmap = lumora::loadBmpFromMemory(file.data(), file.size(), pal);
    ASSERT_NE(bitmap, 0u);
    const platform::Dib& dib = *lumora::findBitmap(bitmap);
    // Row 0 is the top line although the stream starts at the bottom. At 8 bits a pixel is one
    // byte, so four bytes are a whole line.
    const std::vector<std::uint8_t> top(dib.row(0), dib.row(0) + 4);
    const std::vector<std::uint8_t> middle(dib.row(1), dib.row(1) + 4);
    const std::vector<std::uint8_t> bottom(dib.row(2), dib.row(2) + 4);
    EXPECT_EQ(top, (std::vector<std::uint8_t>{0, 3, 0, 0}));
    EXPECT_EQ(middle, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(bottom, (std::vector<std::uint8_t>{2, 2, 0, 0}));
    DeleteObject(bitmap);
    DeleteObject(pal);
}

}  // namespace
}  // namespace bitmap_tests
