// Colour channels placed into TrueColor pixels by the visual's masks: the one placement the
// window background, the pixel pictures and the pixel-format shifts share.
#include "platform/x11/channel_placement.h"

#include <gtest/gtest.h>

namespace {

using platform::x11::ChannelPlacement;

// Checks that a mask yields the right shift and bit count, and that an 8-bit value lands inside
// it, over a table of common layouts and an empty mask.
struct PlacementCase {
    const char* name;
    unsigned long mask;
    unsigned shift;
    unsigned bits;
    std::uint8_t value;
    unsigned long placed;
};

TEST(ChannelPlacement, ScalesTheValueToTheMaskAndMovesItThere)
{
    // Narrow channels drop low bits: 0x80 in 6 bits is 0x20, moved up by 5 it is 0x0400. Wide ones
    // fill with zeros: 0xFF in 10 bits is 0x3FC.
    const PlacementCase cases[] = {
        {"24-bit red", 0xFF0000, 16, 8, 0xAB, 0xAB0000},
        {"24-bit green", 0x00FF00, 8, 8, 0xAB, 0x00AB00},
        {"24-bit blue", 0x0000FF, 0, 8, 0xAB, 0x0000AB},
        {"16-bit red, 5 bits", 0xF800, 11, 5, 0xFF, 0xF800},
        {"16-bit green, 6 bits", 0x07E0, 5, 6, 0x80, 0x0400},
        {"16-bit blue keeps the high bits", 0x001F, 0, 5, 0x0F, 0x0001},
        {"30-bit red, 10 bits", 0x3FF00000, 20, 10, 0xFF, 0x3FC00000},
        {"BGR order", 0x0000FF, 0, 8, 0x12, 0x000012},
        {"no mask", 0, 0, 0, 0xFF, 0},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelPlacement placement(c.mask);
        EXPECT_EQ(placement.shift, c.shift);
        EXPECT_EQ(placement.bits, c.bits);
        EXPECT_EQ(placement.place(c.value), c.placed);
        // With no mask every bit is outside, so the result must be 0.
        EXPECT_EQ(placement.place(c.value) & ~c.mask, 0u) << "spills out of its mask";
    }
}

}  // namespace
