// Plain types shared by every part of the window system: handles and geometry.
// Handles are small unsigned numbers issued from tables; 0 always means "none".
// A handle is never reused while the process runs, so a stale one is simply
// not found instead of naming another object.
#pragma once

#include <cstdint>

namespace platform {

using WindowHandle = std::uint32_t;
using DeviceContextHandle = std::uint32_t;
using GLContextHandle = std::uint32_t;
// Cursors and icons share one table, as on the system the framework was
// designed for: a cursor loaded from a file may be used as an icon.
using CursorHandle = std::uint32_t;
using IconHandle = std::uint32_t;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Right and bottom are exclusive.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// A colour in the customary 0x00BBGGRR layout.
using ColorRef = std::uint32_t;

constexpr ColorRef rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) | (static_cast<ColorRef>(b) << 16);
}

}  // namespace platform
