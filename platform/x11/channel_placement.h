// Where an 8-bit colour channel goes in a pixel of a TrueColor visual, as the visual's mask
// for that channel gives it.
#pragma once

#include <cstdint>

namespace platform::x11 {

struct ChannelPlacement {
    constexpr explicit ChannelPlacement(unsigned long mask)
    {
        if (mask == 0)
            return;
        while ((mask >> shift & 1ul) == 0) ++shift;
        while ((mask >> (shift + bits) & 1ul) != 0) ++bits;
    }

    // The value scaled to the channel's width and moved into its place.
    constexpr unsigned long place(std::uint8_t value) const
    {
        return bits >= 8 ? static_cast<unsigned long>(value) << (shift + bits - 8)
                         : static_cast<unsigned long>(value >> (8 - bits)) << shift;
    }

    unsigned shift = 0;  // the mask's lowest bit
    unsigned bits = 0;   // the mask's width
};

}  // namespace platform::x11
