/*
 * Builds a fixed palette once, on first use: a 6×6×6 colour cube in steps of 51, then evenly
 * spaced greys in the remaining entries.
 */
#include "platform/image/palette.h"

namespace platform {

namespace {

Palette makeHalftone()
{
    Palette palette;
    int i = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.entries[i++] =
                    PaletteEntry{std::uint8_t(r * 51), std::uint8_t(g * 51), std::uint8_t(b * 51), 0};
    constexpr int kGreys = kPaletteEntries - 216;
    for (int k = 1; k <= kGreys; ++k) {
        // The cube already holds black and white, so these levels stay strictly between 0 and 255.
        const auto level = std::uint8_t((k * 255 + (kGreys + 1) / 2) / (kGreys + 1));
        palette.entries[i++] = PaletteEntry{level, level, level, 0};
    }
    return palette;
}

}  // namespace

const Palette& halftonePalette()
{
    static const Palette palette = makeHalftone();
    return palette;
}

}  // namespace platform
