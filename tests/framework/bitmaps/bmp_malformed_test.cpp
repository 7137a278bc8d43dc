// Malformed BMP files: every truncation of valid files, hostile header fields and broken RLE
// streams all give failure. Each input sits in a heap buffer of exactly its size, so the
// address sanitizer reports any read past its end.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/window/LumoraBitmap.h"
#include "framework/window/LumoraRegion.h"
#include "platform/image/bmp_reader.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/memory_limit.h"
#include "tests/support/temp_dir.h"

namespace bitmap_tests {
namespace {

using S = platform::BmpStatus;

// Length must not exceed file.size(). The vector itself would not do as input, since its capacity
// may be larger than its size and hide a read past the end.
platform::BmpStatus readFromExactBuffer(const std::vector<std::uint8_t>& file, std::size_t length)
{
    // Length 0 is valid: new[] still returns a non-null pointer, and nothing is copied.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[length]);
    std::memcpy(copy.get(), file.data(), length);
    platform::Dib dib;
    return platform::readBmp(copy.get(), length, dib);
}

bool readsFromExactBuffer(const std::vector<std::uint8_t>& file, std::size_t length)
{
    return readFromExactBuffer(file, length) == platform::BmpStatus::Ok;
}

// With entries above 0 the pixels are table indices, otherwise direct colour values. The table
// must be large enough for the depth's indices to stay inside it, which the modulo below ensures.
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
    // For 256 or 16 entries the last pixel has the largest index, 6 + 2 * 3 = 12; the field cases
    // on the number of colours depend on that. The direct values reach about 116 million, well
    // within int.
    for (std::int32_t y = 0; y < recipe.height; ++y)
        for (std::int32_t x = 0; x < recipe.width; ++x)
            recipe.pixels.push_back(entries > 0
                                        ? std::uint32_t(x < 3 ? y : x + 2 * y) % std::uint32_t(entries)
                                        : std::uint32_t(x * 0x1234567 + y * 0x89ABC));
    // Red, green, blue: 5-6-5 for 16 bits, eight bits each otherwise. The alpha mask is not set.
    if (compression == kBitFields) {
        recipe.masks[0] = bpp == 16 ? 0xF800 : 0xFF0000;
        recipe.masks[1] = bpp == 16 ? 0x07E0 : 0x00FF00;
        recipe.masks[2] = bpp == 16 ? 0x001F : 0x0000FF;
    }
    return recipe;
}

// kBaseCount must stay last: the loops below cast every value under it to a Base.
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
        // Shares the 16-bit file so that every path returns a value; a new Base without its own
        // case would silently get this file.
        default:
            return buildBmp(picture(40, 16, kBitFields, 0));
    }
}

// The other tests depend on this one: if a base file were invalid to begin with, a failure after
// damaging it would prove nothing.
TEST(BmpMalformed, BaseFilesAreValid)
{
    for (int b = 0; b < kBaseCount; ++b) {
        const std::vector<std::uint8_t> file = baseFile(Base(b));
        EXPECT_TRUE(readsFromExactBuffer(file, file.size())) << "base " << b;
    }
}

// Tries each length from 0 up to one byte short. The status is the same wherever the cut falls, in
// a header, the table or the pixels, and for the RLE files too, which must not be reported as a
// broken stream.
TEST(BmpMalformed, EveryTruncationFails)
{
    for (int b = 0; b < kBaseCount; ++b) {
        const std::vector<std::uint8_t> file = baseFile(Base(b));
        for (std::size_t length = 0; length < file.size(); ++length)
            ASSERT_EQ(readFromExactBuffer(file, length), S::Truncated)
                << "base " << b << " cut to " << length;
    }
}

TEST(BmpMalformed, RleWithoutSizeStillNeedsItsEndMarker)
{
    std::vector<std::uint8_t> file = baseFile(kRle8File);
    std::memset(&file[34], 0, 4);  // biSizeImage 0: the data runs to the end of the file
    // Confirms that size 0 alone does no harm, so the failures in the loop come from the cut.
    ASSERT_TRUE(readsFromExactBuffer(file, file.size()));
    // Only failure is asserted, not a status: a cut within the headers and one within the stream,
    // which loses the end marker, are different errors.
    for (std::size_t length = 0; length < file.size(); ++length)
        ASSERT_FALSE(readsFromExactBuffer(file, length)) << "cut to " << length;
}

// One damaged field: the low bytes of value overwrite the base file at offset, and status is what
// the reader must answer. Offsets count from the start of the file, with the 14-byte file header
// first, so the header size is at 14 and the width at 18.
struct FieldCase {
    const char* what;
    Base base;
    std::size_t offset;
    int bytes;  // 2 or 4, little-endian
    std::uint32_t value;
    // The exact reason matters, not just failure. Some rows expect Ok, for fields that are ignored
    // or values that still describe a readable picture.
    S status;
};

// The bit pattern of INT32_MIN, which has no positive counterpart in 32 bits. As a height it must
// give TooLarge, as a width BadGeometry.
constexpr std::uint32_t kMin32 = 0x80000000u;
constexpr std::uint32_t kAll = 0xFFFFFFFFu;
// The two's complement of v, worked out unsigned so that no signed overflow can occur: neg(4) is
// 0xFFFFFFFC, which a height field reads as -4, meaning top-down.
constexpr std::uint32_t neg(std::uint32_t v)
{
    return ~v + 1;
}

// 8-bit base: 7 × 4 pixels, rows of 8 bytes, pixels at 1078 (14 + 40 + 1024); its largest
// index is 12.
const FieldCase kFieldCases[] = {
    {"magic", kIndexed8, 0, 2, 0x5842, S::NotABmp},
    {"file size zero (ignored)", kIndexed8, 2, 4, 0, S::Ok},
    {"file size huge (ignored)", kIndexed8, 2, 4, kAll, S::Ok},
    {"pixel offset zero", kIndexed8, 10, 4, 0, S::BadPixelOffset},
    {"pixel offset inside the header", kIndexed8, 10, 4, 54, S::BadPixelOffset},
    {"pixel offset inside the table", kIndexed8, 10, 4, 1077, S::BadPixelOffset},
    {"pixel offset leaves too few bytes", kIndexed8, 10, 4, 1079, S::Truncated},
    {"pixel offset at the end", kIndexed8, 10, 4, 1110, S::Truncated},
    {"pixel offset beyond the file", kIndexed8, 10, 4, kAll, S::Truncated},
    {"header size zero", kIndexed8, 14, 4, 0, S::UnknownHeader},
    {"header size 11", kIndexed8, 14, 4, 11, S::UnknownHeader},
    {"header size 39", kIndexed8, 14, 4, 39, S::UnknownHeader},
    {"header size 41", kIndexed8, 14, 4, 41, S::UnknownHeader},
    {"header size 64 (OS/2)", kIndexed8, 14, 4, 64, S::UnknownHeader},
    {"header size 124 runs into the pixels", kIndexed8, 14, 4, 124, S::Truncated},
    {"header size huge", kIndexed8, 14, 4, kAll, S::UnknownHeader},
    {"width zero", kIndexed8, 18, 4, 0, S::BadGeometry},
    {"width negative", kIndexed8, 18, 4, neg(7), S::BadGeometry},
    {"width 8 (same rows)", kIndexed8, 18, 4, 8, S::Ok},
    {"width 9 (rows too long)", kIndexed8, 18, 4, 9, S::Truncated},
    {"width 32769", kIndexed8, 18, 4, 32769, S::TooLarge},
    {"width INT32_MIN", kIndexed8, 18, 4, kMin32, S::BadGeometry},
    {"width INT32_MAX", kIndexed8, 18, 4, 0x7FFFFFFF, S::TooLarge},
    {"height zero", kIndexed8, 22, 4, 0, S::BadGeometry},
    {"height negative (top-down)", kIndexed8, 22, 4, neg(4), S::Ok},
    {"height 5 (rows missing)", kIndexed8, 22, 4, 5, S::Truncated},
    {"height 32769", kIndexed8, 22, 4, 32769, S::TooLarge},
    {"height -32769", kIndexed8, 22, 4, neg(32769), S::TooLarge},
    {"height INT32_MIN", kIndexed8, 22, 4, kMin32, S::TooLarge},
    {"height INT32_MAX", kIndexed8, 22, 4, 0x7FFFFFFF, S::TooLarge},
    {"planes zero", kIndexed8, 26, 2, 0, S::BadGeometry},
    {"planes two", kIndexed8, 26, 2, 2, S::BadGeometry},
    {"bits per pixel zero", kIndexed8, 28, 2, 0, S::UnsupportedFormat},
    {"bits per pixel 2", kIndexed8, 28, 2, 2, S::UnsupportedFormat},
    {"bits per pixel 7", kIndexed8, 28, 2, 7, S::UnsupportedFormat},
    {"bits per pixel 15", kIndexed8, 28, 2, 15, S::UnsupportedFormat},
    {"bits per pixel 16 (rows too long)", kIndexed8, 28, 2, 16, S::Truncated},
    {"bits per pixel 33", kIndexed8, 28, 2, 33, S::UnsupportedFormat},
    {"bits per pixel 65535", kIndexed8, 28, 2, 0xFFFF, S::UnsupportedFormat},
    {"bits per pixel 4 (reread, valid)", kIndexed8, 28, 2, 4, S::Ok},
    {"RLE4 on 8 bits", kIndexed8, 30, 4, kRle4, S::UnsupportedFormat},
    {"bit fields on 8 bits", kIndexed8, 30, 4, kBitFields, S::UnsupportedFormat},
    {"JPEG", kIndexed8, 30, 4, 4, S::UnsupportedFormat},
    {"PNG", kIndexed8, 30, 4, 5, S::UnsupportedFormat},
    {"alpha bit fields on 8 bits", kIndexed8, 30, 4, kAlphaBitFields, S::UnsupportedFormat},
    {"compression 7", kIndexed8, 30, 4, 7, S::UnsupportedFormat},
    {"CMYK", kIndexed8, 30, 4, 11, S::UnsupportedFormat},
    {"compression huge", kIndexed8, 30, 4, kAll, S::UnsupportedFormat},
    {"image size huge (ignored uncompressed)", kIndexed8, 34, 4, kAll, S::Ok},
    {"colours used 13 (covers every index)", kIndexed8, 46, 4, 13, S::Ok},
    {"colours used 12 (index 12 past the table)", kIndexed8, 46, 4, 12, S::IndexOutsideTable},
    {"colours used 1", kIndexed8, 46, 4, 1, S::IndexOutsideTable},
    {"colours used 257", kIndexed8, 46, 4, 257, S::BadColorTable},
    {"colours used huge", kIndexed8, 46, 4, kAll, S::BadColorTable},
    {"RLE image size huge", kRle8File, 34, 4, kAll, S::Truncated},
    {"RLE image size cuts the data", kRle8File, 34, 4, 6, S::BadRunLength},
    {"RLE image size zero (to the end)", kRle8File, 34, 4, 0, S::Ok},
    {"RLE top-down", kRle8File, 22, 4, neg(4), S::UnsupportedFormat},
    {"RLE4 top-down", kRle4File, 22, 4, neg(4), S::UnsupportedFormat},
    {"RLE8 on 4 bits", kRle4File, 30, 4, kRle8, S::UnsupportedFormat},
    {"RLE4 colours used 5 (indices past the table)", kRle4File, 46, 4, 5, S::IndexOutsideTable},
    {"RLE4 colours used 17", kRle4File, 46, 4, 17, S::BadColorTable},
    {"core width zero", kCore24, 18, 2, 0, S::BadGeometry},
    {"core height zero", kCore24, 20, 2, 0, S::BadGeometry},
    {"core width 65535", kCore24, 18, 2, 0xFFFF, S::TooLarge},
    {"core planes zero", kCore24, 22, 2, 0, S::BadGeometry},
    {"core 16 bits per pixel", kCore24, 24, 2, 16, S::UnsupportedFormat},
    {"core 32 bits per pixel", kCore24, 24, 2, 32, S::UnsupportedFormat},
    {"V5 width 32768 (rows missing)", kV5Bitfields32, 18, 4, 32768, S::Truncated},
    {"V5 top-down bit fields", kV5Bitfields32, 22, 4, neg(4), S::Ok},
    {"V5 zero red mask (always black red)", kV5Bitfields32, 54, 4, 0, S::Ok},
    {"16-bit plain (default masks)", kBitfields16, 30, 4, kRgb, S::Ok},
    {"16-bit mask that fills every bit", kBitfields16, 54, 4, kAll, S::Ok},
};

// The sizes in the 8-bit rows follow from its 1078 + 4 * 8 = 1110 bytes. Width 8 still needs 8
// bytes a row and passes; width 9 needs 12, or 48 in all, and is truncated. At 16 bits a row takes
// 16 bytes, 64 in all, again too many. Pixel offset 1079 leaves 31 bytes of the 32 needed. With 13
// colours index 12 is the last valid one; with 12 it lies past the table.
class BmpHostileField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(BmpHostileField, GivesTheExpectedResult)
{
    const FieldCase& c = GetParam();
    std::vector<std::uint8_t> file = baseFile(c.base);
    // Stops a wrong offset in the table from writing past the vector.
    ASSERT_LE(c.offset + std::size_t(c.bytes), file.size());
    // Lowest byte first: the value 0x5842 puts 0x42 at offset 0 and 0x58 at offset 1.
    for (int i = 0; i < c.bytes; ++i) file[c.offset + std::size_t(i)] = std::uint8_t(c.value >> (8 * i));
    // The streamed part is evaluated only on failure, so the second read costs nothing when the
    // case passes.
    EXPECT_EQ(readFromExactBuffer(file, file.size()), c.status)
        << c.what << ": " << platform::describeBmpStatus(readFromExactBuffer(file, file.size()));
}

INSTANTIATE_TEST_SUITE_P(Table, BmpHostileField, ::testing::ValuesIn(kFieldCases),
                         [](const ::testing::TestParamInfo<FieldCase>& param) {
                             // The descriptions contain spaces and brackets, which test names may
                             // not, so the position in the table is used. Inserting a row
                             // renumbers those after it; the failure message carries the
                             // description.
                             return "case_" + std::to_string(param.index);
                         });

// The data replaces the whole pixel stream. A pair {n, i} with n above 0 is a run of n pixels of
// index i; after a 0 comes 0 for end of line, 1 for end of bitmap, 2 for a delta with its two
// distances, or a count from 3 up of literal indices, padded to an even number of bytes.
struct RleCase {
    const char* what;
    std::vector<std::uint8_t> data;
    S status;
};

// A 4 × 3 RLE8 picture with a table of 4 colours, fed these pixel streams.
const RleCase kRleCases[] = {
    {"run filling the row", {4, 1, 0, 1}, S::Ok},
    {"run past the row", {5, 1, 0, 1}, S::BadRunLength},
    {"second run past the row", {3, 1, 2, 1, 0, 1}, S::BadRunLength},
    {"absolute run past the row", {0, 5, 1, 1, 1, 1, 1, 0, 0, 1}, S::BadRunLength},
    {"absolute run without its padding", {0, 3, 1, 1, 1, 0, 1}, S::BadRunLength},
    {"delta to the last line's end", {0, 2, 4, 2, 0, 1}, S::Ok},
    {"delta past the right edge", {0, 2, 5, 0, 0, 1}, S::BadRunLength},
    {"delta past the top", {0, 2, 0, 4, 0, 1}, S::BadRunLength},
    {"delta cut short", {0, 2, 1}, S::BadRunLength},
    {"pixels after the last line", {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}, S::BadRunLength},
    {"too many line ends", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, S::BadRunLength},
    {"no end marker", {4, 1}, S::BadRunLength},
    {"no data", {}, S::BadRunLength},
    {"index past the table", {4, 9, 0, 1}, S::IndexOutsideTable},
    {"absolute index past the table", {0, 3, 1, 2, 4, 0, 0, 1}, S::IndexOutsideTable},
};

// Two cases worth tracing: {0, 3, 1, 1, 1, 0, 1} lacks its padding, so the 0 is taken as the
// padding byte and a lone 1 remains, which is no complete pair. A delta of (4, 2) is accepted in
// the 4 × 3 picture, as x may stand just behind the last pixel, while (5, 0) is refused.
class BmpRleStream : public ::testing::TestWithParam<RleCase> {};

TEST_P(BmpRleStream, GivesTheExpectedResult)
{
    const RleCase& c = GetParam();
    BmpRecipe recipe;
    recipe.bitsPerPixel = 8;
    recipe.compression = kRle8;
    recipe.width = 4;
    recipe.height = 3;
    // Only the number of entries matters here: indices 0 to 3 are valid, 4 and 9 are not. The
    // colours are never looked at.
    recipe.colorTable.assign(4, Colour{});
    recipe.pixels.assign(12, 0);
    std::vector<std::uint8_t> file = buildBmp(recipe);
    // Cuts the file where the pixels start. The offset is read from the lower two of its four
    // bytes, enough for so small a table.
    file.resize(file[10] | file[11] << 8);
    file.insert(file.end(), c.data.begin(), c.data.end());
    // With size 0 the stream runs to the end of the file, so the size of the replaced data no
    // longer counts and the empty stream is reported as a bad stream, not as a truncated file.
    std::memset(&file[34], 0, 4);
    EXPECT_EQ(readFromExactBuffer(file, file.size()), c.status) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, BmpRleStream, ::testing::ValuesIn(kRleCases),
                         [](const ::testing::TestParamInfo<RleCase>& param) {
                             return "case_" + std::to_string(param.index);
                         });

struct SizeCase {
    std::uint32_t width;
    std::uint32_t height;
    S status;
};

// An RLE picture of any size may come from a few bytes, so the size caps alone stand between
// a tiny file and a huge allocation.
TEST(BmpMalformed, SizeCapsHoldForTinyRleFiles)
{
    // The limit applies to the area as well as to each side: 8192 × 8192 and 32768 × 2048 are both
    // 67,108,864 pixels and pass, while one more column or row on either fails. 32768 × 32768
    // fails although each side is allowed by itself.
    const SizeCase cases[] = {
        {32768, 32768, S::TooLarge}, {8193, 8192, S::TooLarge}, {32768, 2049, S::TooLarge},
        {8192, 8192, S::Ok},         {32768, 2048, S::Ok},      {1, 32768, S::Ok},
    };
    for (const SizeCase& c : cases) {
        std::vector<std::uint8_t> file = baseFile(kRle8File);
        // What remains after the headers and table is 0, 1, the end of bitmap marker. This is a
        // complete stream for any size, so the result depends on the dimensions alone.
        file.resize(file[10] | file[11] << 8);
        file.push_back(0);
        file.push_back(1);
        std::memset(&file[34], 0, 4);
        for (int i = 0; i < 4; ++i) {
            // Width is at 18 and height at 22, lowest byte first: 8193 is written as 0x01, 0x20,
            // 0, 0.
            file[18 + std::size_t(i)] = std::uint8_t(c.width >> (8 * i));
            file[22 + std::size_t(i)] = std::uint8_t(c.height >> (8 * i));
        }
        EXPECT_EQ(readFromExactBuffer(file, file.size()), c.status) << c.width << " x " << c.height;
    }
}

// The file route refuses what the memory route refuses, and leaves the palette alone.
TEST(BmpMalformed, FileRouteGivesZeroAndKeepsPalette)
{
    TempDir dir;
    std::vector<std::uint8_t> file = baseFile(kIndexed8);
    // One byte short is the smallest damage, and it reaches the loader only if the true file
    // length is respected.
    file.resize(file.size() - 1);
    const std::string path = dir.file("short.bmp");
    ASSERT_TRUE(writeFile(path, file));
    HPALETTE pal = 777;
    EXPECT_EQ(LoadBMPFromFile(path, pal), 0u);
    EXPECT_EQ(pal, 777u);
    // Overwrites the same path with an empty file, which must fail just as quietly.
    ASSERT_TRUE(writeFile(path, {}));
    EXPECT_EQ(LoadBMPFromFile(path, pal), 0u);
    EXPECT_EQ(pal, 777u);
}

struct PathCase {
    const char* what;
    std::string path;
    S status;
};

// What is no regular file is refused before a byte is read (a device may never end), and a file
// above the cap before its contents are: the size comes from the file, not from reading it.
TEST(BmpMalformed, OnlyRegularFilesWithinTheCapAreRead)
{
    TempDir dir;
    const std::string huge = dir.file("huge.bmp");
    // The file begins with a valid picture, so the refusal below is due to its size and not to its
    // contents.
    ASSERT_TRUE(writeFile(huge, baseFile(kIndexed8)));
    std::error_code error;
    // Extends the file to 314,572,800 bytes; the added part reads as zeros. The error_code
    // overload reports a full or limited file system through the assertion below instead of
    // throwing.
    std::filesystem::resize_file(huge, 300 * 1024 * 1024, error);
    ASSERT_FALSE(error) << "a sparse file of 300 MiB";
    const PathCase cases[] = {
        {"missing", dir.file("absent.bmp"), S::CannotOpen},
        {"directory", dir.path(), S::NotARegularFile},
#ifdef _WIN32
        {"endless device", "NUL", S::NotARegularFile},
#else
        {"endless device", "/dev/zero", S::NotARegularFile},
#endif
        {"file above the cap", huge, S::FileTooLarge},
    };
    for (const PathCase& c : cases) {
        HPALETTE pal = 777;
        // Starts as Ok, which no case expects, so a loader that failed without giving a reason
        // would be caught.
        S why = S::Ok;
        EXPECT_EQ(lumora::loadBmpFile(c.path, pal, why), 0u) << c.what;
        EXPECT_EQ(why, c.status) << c.what;
        EXPECT_EQ(pal, 777u) << c.what;
    }
}

#ifndef _WIN32  // FIFOs as POSIX systems have them
// Opening a FIFO that has no writer blocks a plain open for ever; the child's alarm only turns
// such a hang into a failure.
TEST(BmpMalformed, FifoIsRefusedWithoutBlocking)
{
    TempDir dir;
    const std::string fifo = dir.file("pipe.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The statement runs in a child process. If an open blocks, SIGALRM ends the child after 60
    // seconds, which is not an exit with code 0, so the test fails instead of hanging. Both
    // loading functions have to refuse the pipe.
    EXPECT_EXIT(
        {
            alarm(60);
            HPALETTE pal = 0;
            S why = S::Ok;
            const bool refused = lumora::loadBmpFile(fifo, pal, why) == 0 && why == S::NotARegularFile &&
                                 LoadBMPFromFile(fifo, pal) == 0;
            std::exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

// A picture that does not fit in memory gives 0, as any other that cannot be made, instead of
// ending the process with std::bad_alloc: in the first case the picture itself does not fit,
// in the second its 32-bit working copy does not.
TEST(BmpOutOfMemory, LoadingAndCuttingGiveZero)
{
    if (!LUMORA_ALLOCATION_FAILURE_THROWS)
        GTEST_SKIP() << "no allocation failure to provoke: the address sanitizer ends the process, "
                        "and Windows has no address-space limit";
    TempDir dir;
    const std::string path = dir.file("huge.bmp");
    ASSERT_TRUE(writeFile(path, hugeRlePicture()));
    HPALETTE palette = 0;
    // Loading once without a limit shows that the file is valid, so the zeros below can be put
    // down to the lack of memory.
    const HBITMAP loaded = LoadBMPFromFile(path, palette);
    ASSERT_NE(loaded, 0u) << "the picture loads with memory enough";
    // Released before the limited children start, so this copy does not take up memory in them.
    DeleteObject(loaded);
    DeleteObject(palette);
    // The limit is set inside the child and so does not affect the other tests. Exit code 2 means
    // that it could not be set, 1 that a result was wrong; both fail the test. Both loading
    // functions must give 0, the palette handle must keep its value, and the reason must be
    // OutOfMemory.
    EXPECT_EXIT(
        {
            if (!limitAddressSpace(32u << 20))
                std::exit(2);
            HPALETTE pal = 777;
            S why = S::Ok;
            const bool zero = LoadBMPFromFile(path, pal) == 0 && pal == 777 &&
                              lumora::loadBmpFile(path, pal, why) == 0 && why == S::OutOfMemory;
            std::exit(zero ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // 160 MiB leaves room for the picture but not for the copy as well, so the failure comes after
    // a bitmap has been loaded. The object count must therefore return to its earlier value: the
    // loaded bitmap and palette may not be left behind.
    EXPECT_EXIT(
        {
            if (!limitAddressSpace(160u << 20))
                std::exit(2);
            const std::size_t before = lumora::liveDrawingObjects();
            const bool zero =
                BitmapToRegion(path, 16711935, 1) == 0 && lumora::liveDrawingObjects() == before;
            std::exit(zero ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace bitmap_tests
