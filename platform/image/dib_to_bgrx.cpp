/*
 * Turns a decoded picture into one 32-bit value per pixel, choosing a loop by depth: table lookup
 * up to 8 bits, mask scaling for 16 and 32, plain byte packing for 24. The loops write straight
 * through the output without bounds checks, so width, height, stride and pixels must already
 * agree. Alpha is dropped and the top byte stays zero.
 */
#include "platform/image/dib_to_bgrx.h"

#include <array>

namespace platform {

namespace {

// Extracts one channel of a packed pixel and scales it to the full 8-bit range.
class ChannelScale {
public:
    // An empty mask gives a channel that is always 0.
    explicit ChannelScale(std::uint32_t mask) : mask_(mask)
    {
        // A zero mask has no set bit for the loop below to stop at. Leaving max_ at 1 also keeps
        // the later division valid.
        if (mask == 0)
            return;
        while ((mask >> shift_ & 1u) == 0) ++shift_;
        max_ = mask >> shift_;
    }
    std::uint32_t operator()(std::uint32_t pixel) const
    {
        // Held in 64 bits because a wide channel times 255 overflows 32. Adding half of max_
        // rounds to nearest: 16 in a 5-bit channel gives (4080 + 15) / 31 = 132.
        const std::uint64_t value = (pixel & mask_) >> shift_;
        return std::uint32_t((value * 255 + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_;
    unsigned shift_ = 0;
    std::uint64_t max_ = 1;
};

void convertIndexed(const Dib& dib, std::uint32_t* out)
{
    std::array<std::uint32_t, 256> colours{};
    for (std::size_t i = 0; i < dib.colorTable.size(); ++i) {
        const RgbQuad& c = dib.colorTable[i];
        colours[i] = std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue;
    }
    const unsigned bpp = dib.bitsPerPixel;
    const unsigned perByte = 8 / bpp;
    const unsigned mask = (1u << bpp) - 1;
    for (std::int32_t y = 0; y < dib.height; ++y) {
        const std::uint8_t* row = dib.row(y);
        for (std::int32_t x = 0; x < dib.width; ++x) {
            // The leftmost pixel sits in the highest bits: at 4 bits per pixel, x = 0 shifts by 4
            // and x = 1 by 0.
            const unsigned shift = 8 - bpp * (unsigned(x) % perByte + 1);
            *out++ = colours[(row[unsigned(x) / perByte] >> shift) & mask];
        }
    }
}

template <int kBytes>
void convertPacked(const Dib& dib, std::uint32_t* out)
{
    const ChannelScale red(dib.redMask);
    const ChannelScale green(dib.greenMask);
    const ChannelScale blue(dib.blueMask);
    for (std::int32_t y = 0; y < dib.height; ++y) {
        const std::uint8_t* p = dib.row(y);
        for (std::int32_t x = 0; x < dib.width; ++x, p += kBytes) {
            std::uint32_t pixel = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
            if constexpr (kBytes == 4)
                pixel |= std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
            *out++ = red(pixel) << 16 | green(pixel) << 8 | blue(pixel);
        }
    }
}

void convertRgb24(const Dib& dib, std::uint32_t* out)
{
    for (std::int32_t y = 0; y < dib.height; ++y) {
        // Restarted for each row, since padding may follow the last pixel.
        const std::uint8_t* p = dib.row(y);
        for (std::int32_t x = 0; x < dib.width; ++x, p += 3)
            *out++ = std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    }
}

}  // namespace

std::vector<std::uint32_t> dibToBgrx(const Dib& dib)
{
    std::vector<std::uint32_t> out(std::size_t(dib.width) * std::size_t(dib.height));
    if (dib.bitsPerPixel <= 8)
        convertIndexed(dib, out.data());
    else if (dib.bitsPerPixel == 24)
        convertRgb24(dib, out.data());
    else if (dib.bitsPerPixel == 32)
        convertPacked<4>(dib, out.data());
    else
        convertPacked<2>(dib, out.data());
    return out;
}

}  // namespace platform
