// The built-in application icon: a small window with a blue title bar on a
// rounded square, drawn at any size so it needs no picture file.
#include <cmath>

#include "platform/core/core.h"

namespace platform::core {

std::vector<std::uint32_t> applicationIconPixels(int size)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    const double radius = size / 6.0;
    const double inset = size / 8.0;
    const double titleBottom = inset + size / 5.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance outside the rounded square, for its antialiased edge.
            const double cx = std::fmax(std::fabs(x + 0.5 - size / 2.0) - (size / 2.0 - radius), 0.0);
            const double cy = std::fmax(std::fabs(y + 0.5 - size / 2.0) - (size / 2.0 - radius), 0.0);
            const double coverage = std::fmin(std::fmax(radius - std::hypot(cx, cy) + 0.5, 0.0), 1.0);
            if (coverage <= 0.0)
                continue;
            std::uint32_t colour = 0x2A5DB0;  // frame
            const bool inside = x >= inset && x < size - inset && y >= inset && y < size - inset;
            if (inside)
                colour = y < titleBottom ? 0x4F8FE8 : 0xF4F6FA;
            const auto alpha = static_cast<std::uint32_t>(std::lround(coverage * 255.0));
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                   static_cast<std::size_t>(x)] = (alpha << 24) | colour;
        }
    }
    return pixels;
}

}  // namespace platform::core
