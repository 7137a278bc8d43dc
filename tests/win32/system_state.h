// What the system itself holds about a window, for the Windows tests that cannot look at the
// screen (Wine may cover a GDI child with an OpenGL surface): the window's painting, its shape,
// a status bar's parts and texts. Handles are the platform API's numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win32_test {

// A window's painting as the system holds it, copied from the window's device context into a
// 32-bit memory picture: 0xRRGGBB pixels, rows top to bottom.
struct Painting {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const
    {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};
Painting paintingOf(std::uint32_t window);

struct RegionRect {
    int left, top, right, bottom;
    bool operator==(const RegionRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
// The rectangles of the window's region (GetWindowRgn), in the system's order; false when the
// window has none.
bool windowRegion(std::uint32_t window, std::vector<RegionRect>& rects);

// The system's window class name of a window.
std::string classNameOf(std::uint32_t window);

// A status bar's right edges (SB_GETPARTS) and the text of one part (SB_GETTEXTA).
std::vector<int> statusBarParts(std::uint32_t bar);
std::string statusBarText(std::uint32_t bar, int part);

}  // namespace win32_test
