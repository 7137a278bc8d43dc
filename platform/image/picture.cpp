/*
 * Draws into a buffer of width times height pixels stored row after row, the pixel at (x, y) lying
 * at y * width + x. Filling and placing clip their rectangle to the picture once and then write
 * whole runs of a row. The ellipse goes pixel by pixel through the blending method, which does the
 * clipping and leaves the arithmetic to a helper.
 */
#include "platform/image/picture.h"

#include <algorithm>

namespace platform {
namespace {

// Adding 127 rounds to nearest: 200 under 100 at coverage 64 gives 44727 / 255 = 175. Coverage 0
// keeps the old channel and 255 gives exactly the new one.
std::uint32_t mix(std::uint32_t under, std::uint32_t rgb, unsigned coverage)
{
    const auto channel = [&](int shift) {
        const unsigned a = (under >> shift) & 0xFF, b = (rgb >> shift) & 0xFF;
        return ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

}  // namespace

// Negative sides become 0 before the buffer is sized from the members, which are declared ahead of
// it.
Picture::Picture(int width, int height, std::uint32_t rgb)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0xFF000000u | rgb)
{
}

void Picture::fill(Rect area, std::uint32_t rgb)
{
    const int left = std::max(area.left, 0), right = std::min(area.right, width_);
    if (right <= left)
        return;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, height_); ++y) {
        const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
        std::fill(row + left, row + right, 0xFF000000u | rgb);
    }
}

void Picture::place(const Picture& other, Point at)
{
    const int left = std::max(at.x, 0), right = std::min(at.x + other.width_, width_);
    if (right <= left)
        return;
    for (int y = std::max(at.y, 0); y < std::min(at.y + other.height_, height_); ++y) {
        const auto from = other.pixels_.begin() + static_cast<std::ptrdiff_t>(y - at.y) * other.width_;
        // Columns cut off at the left are skipped in the source too: at.x = -3 starts from its
        // column 3.
        std::copy(from + (left - at.x), from + (right - at.x),
                  pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + left);
    }
}

void Picture::blend(int x, int y, std::uint8_t coverage, std::uint32_t rgb, const Rect& clip)
{
    // The index below is unchecked, so this test must come first.
    if (x < std::max(clip.left, 0) || x >= std::min(clip.right, width_) || y < std::max(clip.top, 0) ||
        y >= std::min(clip.bottom, height_) || coverage == 0)
        return;
    std::uint32_t& pixel = pixels_[static_cast<std::size_t>(y) * width_ + x];
    pixel = mix(pixel, rgb, coverage);
}

void Picture::fillEllipse(Rect area, std::uint32_t rgb)
{
    // Four by four samples a pixel.
    const double cx = (area.left + area.right) / 2.0, cy = (area.top + area.bottom) / 2.0;
    const double rx = (area.right - area.left) / 2.0, ry = (area.bottom - area.top) / 2.0;
    if (rx <= 0 || ry <= 0)
        return;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const double dx = (x + (sx + 0.5) / 4 - cx) / rx, dy = (y + (sy + 0.5) / 4 - cy) / ry;
                    inside += dx * dx + dy * dy <= 1.0 ? 1 : 0;
                }
            }
            // 16 samples inside give coverage 255, 8 give 127.
            blend(x, y, static_cast<std::uint8_t>(inside * 255 / 16), rgb, area);
        }
    }
}

}  // namespace platform
