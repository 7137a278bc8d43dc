// Writes small BMP files in every layout the reader accepts, for tests and fuzz corpora.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bitmap_tests {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6,
};

struct BmpRecipe {
    std::uint32_t headerSize = 40;  // 12, 40, 52, 56, 108 or 124
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = kRgb;
    bool topDown = false;
    std::int32_t width = 1;
    std::int32_t height = 1;
    // Indexed pictures: the colour table written (its size goes to biClrUsed when it is short).
    std::vector<Colour> colorTable;
    // Bit-field masks: red, green, blue, alpha.
    std::uint32_t masks[4] = {0, 0, 0, 0};
    // Top row first, `width` values per row: an index for indexed pictures, the packed pixel
    // value for 16 and 32 bits, 0x00RRGGBB for 24 bits.
    std::vector<std::uint32_t> pixels;
};

// The whole file.
std::vector<std::uint8_t> buildBmp(const BmpRecipe& recipe);

// Writes bytes to a file; false when it cannot be written.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A 24-bit picture from 0x00RRGGBB values, top row first.
std::vector<std::uint8_t> buildRgb24(std::int32_t width, std::int32_t height,
                                     const std::vector<std::uint32_t>& pixels, bool topDown = false);

struct IconEntryContents {
    BmpRecipe picture;  // width, height, depth and colours of the picture
    // Top row first; true marks a transparent pixel. Empty: no mask is written.
    std::vector<bool> mask;
    std::uint16_t hotX = 0;
    std::uint16_t hotY = 0;
    // Raw bytes to store instead of the bitmap (e.g. a PNG signature).
    std::vector<std::uint8_t> rawData;
};

// An .ico (type 1) or .cur (type 2) file with one picture per entry.
std::vector<std::uint8_t> buildIconFile(std::uint16_t type, const std::vector<IconEntryContents>& entries);

}  // namespace bitmap_tests
