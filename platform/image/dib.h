// A device-independent bitmap as read from a BMP file: the file's own size, pixel format and
// colour table, with the rows always stored top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// One colour-table entry, in the file's byte order.
struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};

// Largest picture side accepted, in pixels.
constexpr std::int32_t kMaxBitmapSide = 32768;
// Largest 32-bit copy of a picture accepted (width × height × 4 bytes). Every stored row format
// is at most as large, so this also bounds the decoded pixels.
constexpr std::uint64_t kMaxBitmapBytes = 256ull * 1024 * 1024;

struct Dib {
    std::int32_t width = 0;   // > 0
    std::int32_t height = 0;  // > 0
    // The file stored its rows top row first (negative height); informational only, since
    // `pixels` is always top row first.
    bool topDownInFile = false;
    std::uint16_t bitsPerPixel = 0;    // 1, 4, 8, 16, 24 or 32
    std::uint32_t stride = 0;          // bytes per row, a multiple of 4
    std::vector<std::uint8_t> pixels;  // height × stride bytes, row 0 at the top
    // 1 to 2^bitsPerPixel entries for pictures of 8 bits or fewer, empty for deeper ones.
    // Every pixel of an indexed picture indexes an existing entry.
    std::vector<RgbQuad> colorTable;
    // Channel masks of 16- and 32-bit pixels (the defaults for uncompressed files); zero otherwise.
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint32_t alphaMask = 0;

    const std::uint8_t* row(std::int32_t y) const { return pixels.data() + std::size_t(y) * stride; }
    std::uint8_t* row(std::int32_t y) { return pixels.data() + std::size_t(y) * stride; }
};

// Bytes per row of a picture `width` pixels wide at `bitsPerPixel`, padded to 4 bytes.
constexpr std::uint64_t dibStride(std::uint64_t width, std::uint64_t bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

}  // namespace platform
