// Malformed BMP files: every truncation of valid files, hostile header fields and broken RLE
// streams all give failure. Each input sits in a heap buffer of exactly its size, so the
// address sanitizer reports any read past its end.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/LumoraBitmap.h"
#include "platform/image/bmp_reader.h"
#include "tests/bitmaps/bmp_builder.h"
#include "tests/bitmaps/temp_dir.h"

namespace bitmap_tests {
namespace {

// Checks which damaged BMP files platform::readBmp accepts and which it refuses. picture fills a
// recipe and baseFile turns it into one of several valid files; the tests then cut that file
// short, overwrite header bytes at fixed offsets or swap in a hand-written RLE stream. They read
// the result through readsFromExactBuffer, which copies the first length bytes and returns only
// the reader's verdict, so length must not exceed the size of the file. The tables also hold
// changes the reader must accept, and the last test goes through LoadBMPFromFile.
bool readsFromExactBuffer(const std::vector<std::uint8_t>& file, std::size_t length)
{
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[length]);
    std::memcpy(copy.get(), file.data(), length);
    platform::Dib dib;
    return platform::readBmp(copy.get(), length, dib);
}

// Describes a 7 × 4 picture with a colour table of the given number of entries, or with direct
// colours when entries is 0. The table casts i to a byte, so more than 256 entries would repeat
// colours.
BmpRecipe picture(std::uint32_t headerSize, std::uint16_t bpp, std::uint32_t compression, std::size_t entries)
{
    BmpRecipe recipe;
    recipe.headerSize = headerSize;
    recipe.bitsPerPixel = bpp;
    recipe.compression = compression;
    recipe.width = 7;
    recipe.height = 4;
    for (std::size_t i = 0; i < entries; ++i)
        recipe.colorTable.push_back(Colour{std::uint8_t(i), std::uint8_t(i * 3), std::uint8_t(255 - i)});
    // For x below 3 the index is y, a run of three equal pixels; the rest change from pixel to
    // pixel. Row 0 is 0 0 0 3 4 5 6 and row 3 is 3 3 3 9 10 11 12, so the largest index is 12 and
    // tables of 16 or 256 entries leave it unwrapped.
    for (std::int32_t y = 0; y < recipe.height; ++y)
        for (std::int32_t x = 0; x < recipe.width; ++x)
            recipe.pixels.push_back(entries > 0 ? std::uint32_t(x < 3 ? y : x + 2 * y) % std::uint32_t(entries)
                                              : std::uint32_t(x * 0x1234567 + y * 0x89ABC));
    if (compression == kBitFields) {
        recipe.masks[0] = bpp == 16 ? 0xF800 : 0xFF0000;
        recipe.masks[1] = bpp == 16 ? 0x07E0 : 0x00FF00;
        recipe.masks[2] = bpp == 16 ? 0x001F : 0x0000FF;
    }
    return recipe;
}

// kBaseCount must stay last, since the loops over all bases stop there. A new base also needs its
// own case in baseFile, or the default branch hands out the 16-bit file in its place.
enum Base { kIndexed8, kRle8File, kRle4File, kCore24, kV5Bitfields32, kBitfields16, kBaseCount };

std::vector<std::uint8_t> baseFile(Base base)
{
    switch (base) {
        case kIndexed8:
            return buildBmp(picture(40, 8, kRgb, 256));
        case kRle8File:
            return buildBmp(picture(40, 8, kRle8, 256));
        case kRle4File:
            return buildBmp(picture(40, 4, kRle4, 16));
        case kCore24:
            return buildBmp(picture(12, 24, kRgb, 0));
        case kV5Bitfields32:
            return buildBmp(picture(124, 32, kBitFields, 0));
        case kBitfields16:
        default:
            return buildBmp(picture(40, 16, kBitFields, 0));
    }
}

// Shows that the undamaged files load. Without this, the truncation test could pass on a base that
// is refused for some other reason.
TEST(BmpMalformed, BaseFilesAreValid)
{
    for (int b = 0; b < kBaseCount; ++b) {
        const std::vector<std::uint8_t> file = baseFile(Base(b));
        EXPECT_TRUE(readsFromExactBuffer(file, file.size())) << "base " << b;
    }
}

// Even the last byte counts: the 8-bit file has 1110 bytes, and byte 1109 is only the padding that
// brings a row of 7 pixels to 8 bytes, yet a file of 1109 bytes must fail.
TEST(BmpMalformed, EveryTruncationFails)
{
    for (int b = 0; b < kBaseCount; ++b) {
        const std::vector<std::uint8_t> file = baseFile(Base(b));
        for (std::size_t length = 0; length < file.size(); ++length)
            ASSERT_FALSE(readsFromExactBuffer(file, length)) << "base " << b << " cut to " << length;
    }
}

TEST(BmpMalformed, RleWithoutSizeStillNeedsItsEndMarker)
{
    std::vector<std::uint8_t> file = baseFile(kRle8File);
    std::memset(&file[34], 0, 4);  // biSizeImage 0: the data runs to the end of the file
    ASSERT_TRUE(readsFromExactBuffer(file, file.size()));
    // For a cut inside the pixel data no size field gives it away, so the reader can notice it
    // only by the data ending before the 0, 1 marker. The loop relies on that marker being the
    // last thing in the file.
    for (std::size_t length = 0; length < file.size(); ++length)
        ASSERT_FALSE(readsFromExactBuffer(file, length)) << "cut to " << length;
}

// One overwritten header field and the verdict it must lead to. The rest of the file stays as
// built, so a field can fail by what it implies: pixel offset 1079 leaves 31 bytes where 4 rows of
// 8 need 32, and width 9 makes rows of 12 bytes, 48 in all.
struct FieldCase {
    const char* what;
    Base base;
    std::size_t offset;
    int bytes;  // 2 or 4, little-endian
    std::uint32_t value;
    bool accepted;
};

constexpr std::uint32_t kMin32 = 0x80000000u;
constexpr std::uint32_t kAll = 0xFFFFFFFFu;
// Gives the two's complement bit pattern of -v for a signed header field: neg(4) is 0xFFFFFFFC.
// Unsigned arithmetic avoids signed overflow.
constexpr std::uint32_t neg(std::uint32_t v)
{
    return ~v + 1;
}

// 8-bit base: 7 × 4 pixels, rows of 8 bytes, pixels at 1078 (14 + 40 + 1024); its largest
// index is 12.
const FieldCase kFieldCases[] = {
    {"magic", kIndexed8, 0, 2, 0x5842, false},
    {"file size zero (ignored)", kIndexed8, 2, 4, 0, true},
    {"file size huge (ignored)", kIndexed8, 2, 4, kAll, true},
    {"pixel offset zero", kIndexed8, 10, 4, 0, false},
    {"pixel offset inside the header", kIndexed8, 10, 4, 54, false},
    {"pixel offset inside the table", kIndexed8, 10, 4, 1077, false},
    {"pixel offset leaves too few bytes", kIndexed8, 10, 4, 1079, false},
    {"pixel offset at the end", kIndexed8, 10, 4, 1110, false},
    {"pixel offset beyond the file", kIndexed8, 10, 4, kAll, false},
    {"header size zero", kIndexed8, 14, 4, 0, false},
    {"header size 11", kIndexed8, 14, 4, 11, false},
    {"header size 39", kIndexed8, 14, 4, 39, false},
    {"header size 41", kIndexed8, 14, 4, 41, false},
    {"header size 64 (OS/2)", kIndexed8, 14, 4, 64, false},
    {"header size 124 runs into the pixels", kIndexed8, 14, 4, 124, false},
    {"header size huge", kIndexed8, 14, 4, kAll, false},
    {"width zero", kIndexed8, 18, 4, 0, false},
    {"width negative", kIndexed8, 18, 4, neg(7), false},
    {"width 8 (same rows)", kIndexed8, 18, 4, 8, true},
    {"width 9 (rows too long)", kIndexed8, 18, 4, 9, false},
    {"width 32769", kIndexed8, 18, 4, 32769, false},
    {"width INT32_MIN", kIndexed8, 18, 4, kMin32, false},
    {"width INT32_MAX", kIndexed8, 18, 4, 0x7FFFFFFF, false},
    {"height zero", kIndexed8, 22, 4, 0, false},
    {"height negative (top-down)", kIndexed8, 22, 4, neg(4), true},
    {"height 5 (rows missing)", kIndexed8, 22, 4, 5, false},
    {"height 32769", kIndexed8, 22, 4, 32769, false},
    {"height -32769", kIndexed8, 22, 4, neg(32769), false},
    {"height INT32_MIN", kIndexed8, 22, 4, kMin32, false},
    {"height INT32_MAX", kIndexed8, 22, 4, 0x7FFFFFFF, false},
    {"planes zero", kIndexed8, 26, 2, 0, false},
    {"planes two", kIndexed8, 26, 2, 2, false},
    {"bits per pixel zero", kIndexed8, 28, 2, 0, false},
    {"bits per pixel 2", kIndexed8, 28, 2, 2, false},
    {"bits per pixel 7", kIndexed8, 28, 2, 7, false},
    {"bits per pixel 15", kIndexed8, 28, 2, 15, false},
    {"bits per pixel 16 (rows too long)", kIndexed8, 28, 2, 16, false},
    {"bits per pixel 33", kIndexed8, 28, 2, 33, false},
    {"bits per pixel 65535", kIndexed8, 28, 2, 0xFFFF, false},
    {"bits per pixel 4 (reread, valid)", kIndexed8, 28, 2, 4, true},
    {"RLE4 on 8 bits", kIndexed8, 30, 4, kRle4, false},
    {"bit fields on 8 bits", kIndexed8, 30, 4, kBitFields, false},
    {"JPEG", kIndexed8, 30, 4, 4, false},
    {"PNG", kIndexed8, 30, 4, 5, false},
    {"alpha bit fields on 8 bits", kIndexed8, 30, 4, kAlphaBitFields, false},
    {"compression 7", kIndexed8, 30, 4, 7, false},
    {"CMYK", kIndexed8, 30, 4, 11, false},
    {"compression huge", kIndexed8, 30, 4, kAll, false},
    {"image size huge (ignored uncompressed)", kIndexed8, 34, 4, kAll, true},
    {"colours used 13 (covers every index)", kIndexed8, 46, 4, 13, true},
    {"colours used 12 (index 12 past the table)", kIndexed8, 46, 4, 12, false},
    {"colours used 1", kIndexed8, 46, 4, 1, false},
    {"colours used 257", kIndexed8, 46, 4, 257, false},
    {"colours used huge", kIndexed8, 46, 4, kAll, false},
    {"RLE image size huge", kRle8File, 34, 4, kAll, false},
    {"RLE image size cuts the data", kRle8File, 34, 4, 6, false},
    {"RLE image size zero (to the end)", kRle8File, 34, 4, 0, true},
    {"RLE top-down", kRle8File, 22, 4, neg(4), false},
    {"RLE4 top-down", kRle4File, 22, 4, neg(4), false},
    {"RLE8 on 4 bits", kRle4File, 30, 4, kRle8, false},
    {"RLE4 colours used 5 (indices past the table)", kRle4File, 46, 4, 5, false},
    {"RLE4 colours used 17", kRle4File, 46, 4, 17, false},
    {"core width zero", kCore24, 18, 2, 0, false},
    {"core height zero", kCore24, 20, 2, 0, false},
    {"core width 65535", kCore24, 18, 2, 0xFFFF, false},
    {"core planes zero", kCore24, 22, 2, 0, false},
    {"core 16 bits per pixel", kCore24, 24, 2, 16, false},
    {"core 32 bits per pixel", kCore24, 24, 2, 32, false},
    {"V5 width 32768 (rows missing)", kV5Bitfields32, 18, 4, 32768, false},
    {"V5 top-down bit fields", kV5Bitfields32, 22, 4, neg(4), true},
    {"V5 zero red mask (always black red)", kV5Bitfields32, 54, 4, 0, true},
    {"16-bit plain (default masks)", kBitfields16, 30, 4, kRgb, true},
    {"16-bit mask that fills every bit", kBitfields16, 54, 4, kAll, true},
};

class BmpHostileField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(BmpHostileField, GivesTheExpectedResult)
{
    const FieldCase& c = GetParam();
    std::vector<std::uint8_t> file = baseFile(c.base);
    // Stops the case before the loop below could write past the end of the file.
    ASSERT_LE(c.offset + std::size_t(c.bytes), file.size());
    // Writes the low byte first: 1079 is 0x437, so a 4-byte field gets 37 04 00 00. The cast drops
    // the higher bits of each shift.
    for (int i = 0; i < c.bytes; ++i) file[c.offset + std::size_t(i)] = std::uint8_t(c.value >> (8 * i));
    EXPECT_EQ(readsFromExactBuffer(file, file.size()), c.accepted) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, BmpHostileField, ::testing::ValuesIn(kFieldCases),
                         [](const ::testing::TestParamInfo<FieldCase>& param) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and the texts in what hold spaces and brackets. Inserting a
                             // row renumbers the cases after it.
                             return "case_" + std::to_string(param.index);
                         });

struct RleCase {
    const char* what;
    std::vector<std::uint8_t> data;
    bool accepted;
};

// A 4 × 3 RLE8 picture with a table of 4 colours, fed these pixel streams.
const RleCase kRleCases[] = {
    {"run filling the row", {4, 1, 0, 1}, true},
    {"run past the row", {5, 1, 0, 1}, false},
    {"second run past the row", {3, 1, 2, 1, 0, 1}, false},
    {"absolute run past the row", {0, 5, 1, 1, 1, 1, 1, 0, 0, 1}, false},
    {"absolute run without its padding", {0, 3, 1, 1, 1, 0, 1}, false},
    {"delta to the last line's end", {0, 2, 4, 2, 0, 1}, true},
    {"delta past the right edge", {0, 2, 5, 0, 0, 1}, false},
    {"delta past the top", {0, 2, 0, 4, 0, 1}, false},
    {"delta cut short", {0, 2, 1}, false},
    {"pixels after the last line", {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}, false},
    {"too many line ends", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, false},
    {"no end marker", {4, 1}, false},
    {"no data", {}, false},
    {"index past the table", {4, 9, 0, 1}, false},
    {"absolute index past the table", {0, 3, 1, 2, 4, 0, 0, 1}, false},
};

class BmpRleStream : public ::testing::TestWithParam<RleCase> {};

TEST_P(BmpRleStream, GivesTheExpectedResult)
{
    const RleCase& c = GetParam();
    BmpRecipe recipe;
    recipe.bitsPerPixel = 8;
    recipe.compression = kRle8;
    recipe.width = 4;
    recipe.height = 3;
    recipe.colorTable.assign(4, Colour{});
    recipe.pixels.assign(12, 0);
    std::vector<std::uint8_t> file = buildBmp(recipe);
    // Bytes 10 and 11 are the low half of the pixel offset, enough while headers and table stay
    // below 65536 bytes. The cut removes the builder's own stream, so the case's data takes its
    // place.
    file.resize(file[10] | file[11] << 8);
    file.insert(file.end(), c.data.begin(), c.data.end());
    // The size the builder stored belongs to the stream just removed; with zero in its place the
    // end of the file bounds the case's data.
    std::memset(&file[34], 0, 4);
    EXPECT_EQ(readsFromExactBuffer(file, file.size()), c.accepted) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, BmpRleStream, ::testing::ValuesIn(kRleCases),
                         [](const ::testing::TestParamInfo<RleCase>& param) {
                             return "case_" + std::to_string(param.index);
                         });

struct SizeCase {
    std::uint32_t width;
    std::uint32_t height;
    bool accepted;
};

// An RLE picture of any size may come from a few bytes, so the size caps alone stand between
// a tiny file and a huge allocation.
TEST(BmpMalformed, SizeCapsHoldForTinyRleFiles)
{
    // The accepted sizes go up to 8192 × 8192 = 32768 × 2048 = 67,108,864 pixels; one more column
    // or row, as in 8193 × 8192 or 32768 × 2049, must be refused. The last case shows that a side
    // of 32768 is fine by itself.
    const SizeCase cases[] = {
        {32768, 32768, false}, {8193, 8192, false}, {32768, 2049, false},
        {8192, 8192, true},    {32768, 2048, true}, {1, 32768, true},
    };
    for (const SizeCase& c : cases) {
        std::vector<std::uint8_t> file = baseFile(kRle8File);
        file.resize(file[10] | file[11] << 8);
        // The whole stream is the end marker 0, 1: no pixel is coded, and the picture still counts
        // as valid.
        file.push_back(0);
        file.push_back(1);
        std::memset(&file[34], 0, 4);
        for (int i = 0; i < 4; ++i) {
            file[18 + std::size_t(i)] = std::uint8_t(c.width >> (8 * i));
            file[22 + std::size_t(i)] = std::uint8_t(c.height >> (8 * i));
        }
        EXPECT_EQ(readsFromExactBuffer(file, file.size()), c.accepted) << c.width << " x " << c.height;
    }
}

// The file route refuses what the memory route refuses, and leaves the palette alone.
TEST(BmpMalformed, FileRouteGivesZeroAndKeepsPalette)
{
    TempDir dir;
    std::vector<std::uint8_t> file = baseFile(kIndexed8);
    file.resize(file.size() - 1);
    const std::string path = dir.file("short.bmp");
    ASSERT_TRUE(writeFile(path, file));
    // A recognisable value other than 0, so a write to pal on the failing route would show even if
    // it only stored 0. It isn't reset before the second load, so it must survive both.
    HPALETTE pal = 777;
    EXPECT_EQ(LoadBMPFromFile(path, pal), 0u);
    EXPECT_EQ(pal, 777u);
    ASSERT_TRUE(writeFile(path, {}));
    EXPECT_EQ(LoadBMPFromFile(path, pal), 0u);
    EXPECT_EQ(pal, 777u);
}

}  // namespace
}  // namespace bitmap_tests
