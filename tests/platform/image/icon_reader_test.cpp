// Windows .ico and .cur files: the pictures' colours and transparency, the hot spot, the
// choice of the cursor's size and of the icon's sizes, and malformed or hostile files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/image/icon_reader.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/exact_copy.h"

namespace bitmap_tests {
namespace {

// The temporary from exactCopy lives until the end of the return statement, so the reader can use
// the pointer only while the call runs, and what it puts in out must not point into the file.
bool readCursor(const std::vector<std::uint8_t>& file, std::int32_t side, platform::IconPicture& out)
{
    return platform::readCursorPicture(exactCopy(file, file.size()).get(), file.size(), side, out);
}

bool readIcon(const std::vector<std::uint8_t>& file, std::vector<platform::IconPicture>& out)
{
    return platform::readIconPictures(exactCopy(file, file.size()).get(), file.size(), out);
}

// The one picture of a file, read by both routes, which must agree.
bool readExact(const std::vector<std::uint8_t>& file, std::size_t length, platform::IconPicture& out)
{
    // Both routes read the same copy, cut to length, so a truncated file looks equally short to
    // each.
    const auto copy = exactCopy(file, length);
    platform::IconPicture cursor;
    std::vector<platform::IconPicture> icon;
    // The side of 32 has no effect on which picture is taken: the files given here hold one entry,
    // and the nearest of one is that one.
    const bool asCursor = platform::readCursorPicture(copy.get(), length, 32, cursor);
    const bool asIcon = platform::readIconPictures(copy.get(), length, icon);
    // A disagreement is recorded as a failure here, so a caller that expects false still fails
    // when only one route refuses the file. In either case out is left as it was.
    EXPECT_EQ(asCursor, asIcon);
    if (!asCursor || !asIcon)
        return false;
    EXPECT_EQ(icon.size(), 1u);
    // Only the pixels are compared. The size, the hot spot and the cursor flag that callers check
    // come from the cursor route, whose picture is the one handed out.
    EXPECT_EQ(icon[0].argb, cursor.argb);
    out = std::move(cursor);
    return true;
}

// Makes an opaque square of a single colour, given as 0xRRGGBB, so a test can recognise a picture
// by its side and any one pixel.
IconEntryContents squareEntry(std::int32_t side, std::uint16_t bpp = 24, std::uint32_t colour = 0x00FF00)
{
    IconEntryContents e;
    e.picture.bitsPerPixel = bpp;
    e.picture.width = side;
    e.picture.height = side;
    const std::size_t pixels = std::size_t(side) * std::size_t(side);
    // Up to 8 bits the pixels are indices into the colour table: index 0 is black and index 1 the
    // wanted colour, so 0xFF0000 becomes Colour{255, 0, 0} and every pixel is 1.
    if (bpp <= 8) {
        e.picture.colorTable = {Colour{0, 0, 0}, Colour{std::uint8_t(colour >> 16), std::uint8_t(colour >> 8),
                                                        std::uint8_t(colour)}};
        e.picture.pixels.assign(pixels, 1);
    } else {
        // A 32-bit pixel carries its own alpha, so it is set to 0xFF here; at 24 bits the opacity
        // comes from the mask alone.
        e.picture.pixels.assign(pixels, bpp == 32 ? 0xFF000000u | colour : colour);
    }
    // False means opaque in the mask, one flag for each pixel.
    e.mask.assign(pixels, false);
    return e;
}

// The raw bytes begin with the PNG signature and stop before any image data, so the entry can be
// recognised as PNG but never decoded. The side is still set, which lets it compete by size with
// the other entries.
IconEntryContents pngEntry(std::int32_t side)
{
    IconEntryContents png;
    png.picture.width = side;
    png.picture.height = side;
    png.rawData = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13};
    return png;
}

// A 3 × 2 picture: the top-left pixel transparent by the mask.
IconEntryContents maskedEntry(std::uint16_t bpp)
{
    IconEntryContents e;
    e.picture.bitsPerPixel = bpp;
    e.picture.width = 3;
    e.picture.height = 2;
    // Both branches describe the same picture, as indices or as direct colours: black, red, blue
    // in the top row and blue, red, black in the bottom one.
    if (bpp <= 8) {
        e.picture.colorTable = {Colour{0, 0, 0}, Colour{255, 0, 0}, Colour{0, 0, 255}};
        e.picture.pixels = {0, 1, 2, 2, 1, 0};
    } else {
        e.picture.pixels = {0x000000, 0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000, 0x000000};
    }
    // The bottom-right pixel is black too but stays opaque, so a reader that took black for
    // transparent would be caught.
    e.mask = {true, false, false, false, false, false};
    return e;
}

// The masked pixel is zero in all four channels, while the opaque black at the end is 0xFF000000.
const std::vector<std::uint32_t> kMaskedArgb = {0x00000000, 0xFFFF0000, 0xFF0000FF,
                                                0xFF0000FF, 0xFFFF0000, 0xFF000000};

TEST(IconReader, MaskedPicturesOfEveryDepth)
{
    // 4 and 8 bits go through the colour table, 24 bits does not, yet all three must give the same
    // pixels.
    for (std::uint16_t bpp : {4, 8, 24}) {
        SCOPED_TRACE(bpp);
        platform::IconPicture picture;
        ASSERT_TRUE(readExact(buildIconFile(1, {maskedEntry(bpp)}),
                              buildIconFile(1, {maskedEntry(bpp)}).size(), picture));
        EXPECT_EQ(picture.width, 3);
        EXPECT_EQ(picture.height, 2);
        // The flag follows the file's type, 1 for an icon, and not the route: readExact returns
        // the picture that the cursor route read.
        EXPECT_FALSE(picture.cursor);
        EXPECT_EQ(picture.argb, kMaskedArgb);
    }
}

TEST(IconReader, ThirtyTwoBitAlphaWinsOverTheMask)
{
    IconEntryContents e;
    e.picture.bitsPerPixel = 32;
    e.picture.width = 2;
    e.picture.height = 1;
    e.picture.pixels = {0x80FF0000, 0x00000000};  // half-transparent red, then clear
    // The mask calls both pixels transparent, yet the first must keep its alpha of 0x80. Its red
    // also stays 0xFF, since the colours are not multiplied by the alpha.
    e.mask = {true, true};
    platform::IconPicture picture;
    const std::vector<std::uint8_t> file = buildIconFile(1, {e});
    ASSERT_TRUE(readExact(file, file.size(), picture));
    EXPECT_EQ(picture.argb, (std::vector<std::uint32_t>{0x80FF0000, 0x00000000}));

    e.mask.clear();  // 32-bit pictures may come without a mask
    const std::vector<std::uint8_t> unmasked = buildIconFile(1, {e});
    ASSERT_TRUE(readExact(unmasked, unmasked.size(), picture));
    EXPECT_EQ(picture.argb, (std::vector<std::uint32_t>{0x80FF0000, 0x00000000}));
}

TEST(IconReader, CursorKeepsItsHotSpotInsideThePicture)
{
    IconEntryContents e = maskedEntry(24);
    // (2, 1) is the last pixel of the 3 × 2 picture, the furthest hot spot that needs no change.
    e.hotX = 2;
    e.hotY = 1;
    platform::IconPicture picture;
    std::vector<std::uint8_t> file = buildIconFile(2, {e});
    ASSERT_TRUE(readExact(file, file.size(), picture));
    EXPECT_TRUE(picture.cursor);
    EXPECT_EQ(picture.hotX, 2);
    EXPECT_EQ(picture.hotY, 1);
    // A hot spot outside does not make the file fail: each coordinate is brought back to the last
    // pixel, 900 to 3 - 1 = 2 across and 900 to 2 - 1 = 1 down.
    e.hotX = 900;
    e.hotY = 900;
    file = buildIconFile(2, {e});
    ASSERT_TRUE(readExact(file, file.size(), picture));
    EXPECT_EQ(picture.hotX, 2);
    EXPECT_EQ(picture.hotY, 1);
}

// One choice to make: the entries in file order, the side asked for, and the side and 0xRRGGBB
// colour of the picture that must come back. The colour matters where several entries share a
// side.
struct CursorChoice {
    const char* what;
    std::vector<IconEntryContents> entries;
    std::int32_t desktopSide;
    std::int32_t chosenSide;  // 0: no cursor
    std::uint32_t colour;
};

// Distance to the asked side decides first. For 48, the sides 16, 64 and 256 lie 32, 16 and 208
// away, so 64 wins; for 32, both 16 and 48 lie 16 away and the larger is taken. Depth counts only
// between equal sides, and the 24-bit entry stands in the middle so that neither the first nor the
// last wins by position. The skipped 1100 and PNG entries match the asked side exactly, so they
// would win if they were still candidates.
const CursorChoice kCursorChoices[] = {
    {"the desktop's size, not the largest", {squareEntry(32), squareEntry(256)}, 32, 32, 0x00FF00},
    {"the nearest size", {squareEntry(16), squareEntry(64), squareEntry(256)}, 48, 64, 0x00FF00},
    {"of two as near, the larger", {squareEntry(16), squareEntry(48)}, 32, 48, 0x00FF00},
    {"of equal sizes, the deepest",
     {squareEntry(32, 4, 0x0000FF), squareEntry(32, 24, 0xFF0000), squareEntry(32, 8, 0x00FF00)},
     32,
     32,
     0xFF0000},
    {"a picture larger than read is skipped, not fatal",
     {squareEntry(1100), squareEntry(32)},
     1100,
     32,
     0x00FF00},
    {"PNG pictures are skipped", {pngEntry(32), squareEntry(64)}, 32, 64, 0x00FF00},
    {"nothing but PNG", {pngEntry(32)}, 32, 0, 0},
};

TEST(IconReader, CursorTakesThePictureNearestTheDesktopSize)
{
    for (const CursorChoice& c : kCursorChoices) {
        platform::IconPicture picture;
        const bool read = readCursor(buildIconFile(2, c.entries), c.desktopSide, picture);
        EXPECT_EQ(read, c.chosenSide != 0) << c.what;
        // Without a picture there are no pixels to look at, and front() on an empty vector is
        // undefined. A wrong answer has already been recorded above.
        if (!read || c.chosenSide == 0)
            continue;
        EXPECT_EQ(picture.width, c.chosenSide) << c.what;
        EXPECT_EQ(picture.height, c.chosenSide) << c.what;
        // One pixel is enough, because squareEntry fills the whole picture with one colour.
        EXPECT_EQ(picture.argb.front(), 0xFF000000u | c.colour) << c.what;
    }
}

// The choice is made from the directory and the pictures' headers: a broken picture that was
// not chosen costs nothing, and a chosen one that cannot be decoded gives no cursor rather than
// decoding the others in turn.
TEST(IconReader, CursorDecodesOnlyTheChosenPicture)
{
    std::vector<std::uint8_t> file = buildIconFile(2, {squareEntry(32), squareEntry(64)});
    // Cut the 64 × 64 picture, the last in the file, short of its pixels.
    file.resize(file.size() - 100);
    // The size field of the second entry starts 8 bytes into it, after the 6-byte header and the
    // first 16-byte entry. Its three low bytes hold the whole value, as the picture is far smaller
    // than 2^24 bytes.
    const std::uint32_t cut = std::uint32_t(file[6 + 16 + 8]) | std::uint32_t(file[6 + 16 + 9]) << 8 |
                              std::uint32_t(file[6 + 16 + 10]) << 16;
    // The entry's size shrinks by the same 100 bytes as the file. Otherwise the entry would reach
    // past the end of the file, and the test would meet a bad directory instead of a picture short
    // of pixels.
    for (int i = 0; i < 4; ++i) file[6 + 16 + 8 + std::size_t(i)] = std::uint8_t((cut - 100) >> (8 * i));
    platform::IconPicture picture;
    ASSERT_TRUE(readCursor(file, 32, picture));
    EXPECT_EQ(picture.width, 32);
    // The intact 32 × 32 picture is still in the file, so false shows that the reader does not
    // fall back on it.
    EXPECT_FALSE(readCursor(file, 64, picture)) << "the 64 × 64 picture was chosen and is broken";
}

// One tiny picture named by every entry of a directory of `entries`.
std::vector<std::uint8_t> sharedPictureFile(std::size_t entries)
{
    const std::vector<std::uint8_t> one = buildIconFile(2, {squareEntry(1)});
    const std::vector<std::uint8_t> picture(one.begin() + 6 + 16, one.end());
    // The count is a 16-bit little-endian field, so 65535 is the most entries this can describe.
    std::vector<std::uint8_t> file = {0, 0, 2, 0, std::uint8_t(entries), std::uint8_t(entries >> 8)};
    // The shared picture comes right after the directory: with 2 entries, at 6 + 16 × 2 = 38.
    const std::uint32_t offset = std::uint32_t(6 + 16 * entries);
    for (std::size_t i = 0; i < entries; ++i) {
        // The first 12 bytes of an entry, its size field included, are reused as they are; only
        // the last four, the offset, change because the directory has grown.
        file.insert(file.end(), one.begin() + 6, one.begin() + 6 + 12);
        for (int b = 0; b < 4; ++b) file.push_back(std::uint8_t(offset >> (8 * b)));
    }
    file.insert(file.end(), picture.begin(), picture.end());
    return file;
}

TEST(IconReader, DirectoryFarLargerThanRealFilesIsRefused)
{
    platform::IconPicture picture;
    std::vector<platform::IconPicture> pictures;
    // Each entry names a valid picture, so the count is the only thing that differs between this
    // file and those refused below. The limit itself is still accepted and one more is not.
    const std::vector<std::uint8_t> largest = sharedPictureFile(platform::kMaxIconEntries);
    EXPECT_TRUE(readCursor(largest, 32, picture));
    EXPECT_TRUE(readIcon(largest, pictures));
    for (std::size_t entries : {platform::kMaxIconEntries + 1, std::size_t{2000}, std::size_t{65535}}) {
        const std::vector<std::uint8_t> file = sharedPictureFile(entries);
        EXPECT_FALSE(readCursor(file, 32, picture)) << entries << " entries";
        EXPECT_FALSE(readIcon(file, pictures)) << entries << " entries";
    }
}

TEST(IconReader, IconGivesEachSizeOnceLargestFirst)
{
    // Sizes are out of order on purpose. The 1100 square and the PNG drop out, and the two 32
    // squares, 4-bit blue and 32-bit red, compete for one place, which leaves 48, 32 and 16.
    const std::vector<std::uint8_t> file =
        buildIconFile(1, {squareEntry(16, 8), squareEntry(1100), squareEntry(32, 4, 0x0000FF), pngEntry(256),
                          squareEntry(48), squareEntry(32, 32, 0xFF0000)});
    std::vector<platform::IconPicture> pictures;
    ASSERT_TRUE(readIcon(file, pictures));
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].width, 48);
    EXPECT_EQ(pictures[1].width, 32);
    EXPECT_EQ(pictures[1].argb.front(), 0xFFFF0000u) << "of the two 32 × 32 pictures, the deeper";
    EXPECT_EQ(pictures[2].width, 16);
    for (const platform::IconPicture& p : pictures) EXPECT_FALSE(p.cursor);
}

TEST(IconReader, IconSizesStayWithinTheirPixelBound)
{
    // 256² + 255² + 254² + 253² fit in the bound; 252² does not fit beside them, 16² does.
    const std::vector<std::uint8_t> file =
        buildIconFile(1, {squareEntry(16), squareEntry(252), squareEntry(253), squareEntry(254),
                          squareEntry(255), squareEntry(256)});
    std::vector<platform::IconPicture> pictures;
    ASSERT_TRUE(readIcon(file, pictures));
    std::vector<std::int32_t> sides;
    std::size_t pixels = 0;
    for (const platform::IconPicture& p : pictures) {
        sides.push_back(p.width);
        pixels += p.argb.size();
    }
    // The four largest take 65536 + 65025 + 64516 + 64009 = 259086 pixels. Adding 252² = 63504
    // would pass the bound, so that size is left out, but the search goes on and 16² = 256 still
    // fits. Stopping at the first size that does not fit would lose the small picture.
    EXPECT_EQ(sides, (std::vector<std::int32_t>{256, 255, 254, 253, 16}));
    EXPECT_LE(pixels, platform::kMaxIconPixels);
}

TEST(IconReader, MalformedFilesFail)
{
    const std::vector<std::uint8_t> valid = buildIconFile(2, {maskedEntry(8)});
    platform::IconPicture picture;
    ASSERT_TRUE(readExact(valid, valid.size(), picture));
    // Even one missing byte at the end must be refused. Each cut goes through readExact, so the
    // two routes must also agree at each length.
    for (std::size_t length = 0; length < valid.size(); ++length)
        ASSERT_FALSE(readExact(valid, length, picture)) << "cut to " << length;

    struct Mutation {
        std::size_t offset;
        std::uint8_t value;
        bool accepted;
    };
    // Offsets count from the start of the file: the header is bytes 0 to 5, the only entry 6 to
    // 21, and the picture's own header starts at 22. Fields are little-endian, so 14 and 18 change
    // the lowest byte of the size and the offset, and 17 and 21 the highest. The height at 30
    // counts colour and mask rows together and is halved rounding down: 1 gives no row, 3 gives
    // one.
    const Mutation mutations[] = {
        {0, 1, false},      // reserved field
        {2, 3, false},      // type neither icon nor cursor
        {4, 0, false},      // no entries
        {4, 200, false},    // more entries than the file holds
        {14, 0xFF, false},  // picture size beyond the file
        {17, 0xFF, false},  // picture size huge
        {18, 0xFF, false},  // picture offset beyond the file
        {21, 0xFF, false},  // picture offset huge
        {22, 12, false},    // core header: its height reads as 0
        {22, 64, false},    // unknown header size
        {30, 0, false},     // height 0
        {30, 1, false},     // height 1: no room for a mask row
        {30, 3, true},      // height 3 counts one colour row and its mask row
        {36, 2, false},     // 2 bits per pixel
        {38, 1, false},     // RLE compression is not for icons
    };
    for (const Mutation& m : mutations) {
        // Each case starts again from the valid file, so a single byte is the only cause of its
        // result.
        std::vector<std::uint8_t> file = valid;
        file[m.offset] = m.value;
        platform::IconPicture out;
        EXPECT_EQ(readExact(file, file.size(), out), m.accepted)
            << "byte " << m.offset << " = " << int(m.value);
    }
}

}  // namespace
}  // namespace bitmap_tests
