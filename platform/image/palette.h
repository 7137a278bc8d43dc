// A logical palette of 256 entries and the fixed general-purpose palette used for pictures
// deeper than 8 bits.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

constexpr int kPaletteEntries = 256;

struct Palette {
    std::array<PaletteEntry, kPaletteEntries> entries{};
};

// The halftone palette: a 6 × 6 × 6 colour cube (entry 36r + 6g + b holds levels r, g, b of
// 0, 51, ..., 255) followed by 40 greys strictly between black and white.
const Palette& halftonePalette();

}  // namespace platform
