// A picture in 0xAARRGGBB pixels, rows top to bottom, and the few ways the
// platform draws into one itself (the message box, the status bar): filled
// rectangles, a smoothed ellipse and coverage blended in. Colours are 0xRRGGBB,
// drawn opaque.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace platform {

class Picture {
public:
    Picture() = default;
    Picture(int width, int height, std::uint32_t rgb = 0);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint32_t* pixels() const { return pixels_.data(); }
    std::uint32_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    bool operator==(const Picture& other) const
    {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }

    void fill(Rect area, std::uint32_t rgb);
    // The ellipse inside area, its edge smoothed.
    void fillEllipse(Rect area, std::uint32_t rgb);
    // Copies `other` with its top-left corner at `at`, clipped to this picture.
    void place(const Picture& other, Point at);
    // Blends `coverage` (0..255) of the colour into one pixel inside clip.
    void blend(int x, int y, std::uint8_t coverage, std::uint32_t rgb, const Rect& clip);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
