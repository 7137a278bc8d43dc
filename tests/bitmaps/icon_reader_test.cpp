// Windows .ico and .cur files: the pictures' colours and transparency, the hot spot, the
// choice among several pictures, and malformed files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/image/icon_reader.h"
#include "tests/bitmaps/bmp_builder.h"

namespace bitmap_tests {
namespace {

bool readExact(const std::vector<std::uint8_t>& file, std::size_t length, platform::IconPicture& out)
{
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[length]);
    std::memcpy(copy.get(), file.data(), length);
    return platform::readIconFile(copy.get(), length, out);
}

// A 3 × 2 picture: the top-left pixel transparent by the mask.
IconEntrySpec maskedEntry(std::uint16_t bpp)
{
    IconEntrySpec e;
    e.picture.bitsPerPixel = bpp;
    e.picture.width = 3;
    e.picture.height = 2;
    if (bpp <= 8) {
        e.picture.colorTable = {Colour{0, 0, 0}, Colour{255, 0, 0}, Colour{0, 0, 255}};
        e.picture.pixels = {0, 1, 2, 2, 1, 0};
    } else {
        e.picture.pixels = {0x000000, 0xFF0000, 0x0000FF, 0x0000FF, 0xFF0000, 0x000000};
    }
    e.mask = {true, false, false, false, false, false};
    return e;
}

const std::vector<std::uint32_t> kMaskedArgb = {0x00000000, 0xFFFF0000, 0xFF0000FF,
                                                0xFF0000FF, 0xFFFF0000, 0xFF000000};

TEST(IconReader, MaskedPicturesOfEveryDepth)
{
    for (std::uint16_t bpp : {4, 8, 24}) {
        SCOPED_TRACE(bpp);
        platform::IconPicture picture;
        ASSERT_TRUE(readExact(buildIconFile(1, {maskedEntry(bpp)}),
                              buildIconFile(1, {maskedEntry(bpp)}).size(), picture));
        EXPECT_EQ(picture.width, 3);
        EXPECT_EQ(picture.height, 2);
        EXPECT_FALSE(picture.cursor);
        EXPECT_EQ(picture.argb, kMaskedArgb);
    }
}

TEST(IconReader, ThirtyTwoBitAlphaWinsOverTheMask)
{
    IconEntrySpec e;
    e.picture.bitsPerPixel = 32;
    e.picture.width = 2;
    e.picture.height = 1;
    e.picture.pixels = {0x80FF0000, 0x00000000};  // half-transparent red, then clear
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
    IconEntrySpec e = maskedEntry(24);
    e.hotX = 2;
    e.hotY = 1;
    platform::IconPicture picture;
    std::vector<std::uint8_t> file = buildIconFile(2, {e});
    ASSERT_TRUE(readExact(file, file.size(), picture));
    EXPECT_TRUE(picture.cursor);
    EXPECT_EQ(picture.hotX, 2);
    EXPECT_EQ(picture.hotY, 1);
    e.hotX = 900;
    e.hotY = 900;
    file = buildIconFile(2, {e});
    ASSERT_TRUE(readExact(file, file.size(), picture));
    EXPECT_EQ(picture.hotX, 2);
    EXPECT_EQ(picture.hotY, 1);
}

TEST(IconReader, TakesTheLargestReadablePicture)
{
    IconEntrySpec small = maskedEntry(8);
    IconEntrySpec large = maskedEntry(24);
    large.picture.width = 4;
    large.picture.height = 4;
    large.picture.pixels.assign(16, 0x00FF00);
    large.mask.assign(16, false);
    IconEntrySpec png;
    png.picture.width = 200;
    png.picture.height = 200;
    png.rawData = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13};
    platform::IconPicture picture;
    const std::vector<std::uint8_t> file = buildIconFile(1, {small, png, large});
    ASSERT_TRUE(readExact(file, file.size(), picture));
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ(picture.argb, std::vector<std::uint32_t>(16, 0xFF00FF00));

    const std::vector<std::uint8_t> onlyPng = buildIconFile(1, {png});
    EXPECT_FALSE(readExact(onlyPng, onlyPng.size(), picture)) << "PNG pictures are not read";
}

TEST(IconReader, MalformedFilesFail)
{
    const std::vector<std::uint8_t> valid = buildIconFile(2, {maskedEntry(8)});
    platform::IconPicture picture;
    ASSERT_TRUE(readExact(valid, valid.size(), picture));
    for (std::size_t length = 0; length < valid.size(); ++length)
        ASSERT_FALSE(readExact(valid, length, picture)) << "cut to " << length;

    struct Mutation {
        std::size_t offset;
        std::uint8_t value;
        bool accepted;
    };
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
        std::vector<std::uint8_t> file = valid;
        file[m.offset] = m.value;
        platform::IconPicture out;
        EXPECT_EQ(readExact(file, file.size(), out), m.accepted)
            << "byte " << m.offset << " = " << int(m.value);
    }
}

}  // namespace
}  // namespace bitmap_tests
