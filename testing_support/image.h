#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "testing_support/geometry.h"

namespace testing_support {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

inline bool operator==(const Rgb& a, const Rgb& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
inline bool operator!=(const Rgb& a, const Rgb& b)
{
    return !(a == b);
}

// Largest per-channel difference.
int colorDistance(Rgb a, Rgb b);
// Rec. 601 luma, 0..255.
int luminance(Rgb c);

using PixelPredicate = std::function<bool(Rgb)>;

// Predicates tests use most.
PixelPredicate near(Rgb color, int tolerance = 0);
PixelPredicate notNear(Rgb color, int tolerance = 0);
PixelPredicate darkerThan(int luma);
PixelPredicate brighterThan(int luma);

// A packed RGB picture. `origin` records where it was taken from on the screen, so a test can
// turn image coordinates back into screen coordinates for XTest.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgb fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    Rect bounds() const { return {0, 0, width_, height_}; }
    Point origin() const { return origin_; }
    void setOrigin(Point origin) { origin_ = origin; }

    // Coordinates are checked: outside the image, pixel() gives black and setPixel() does nothing.
    Rgb pixel(int x, int y) const;
    void setPixel(int x, int y, Rgb color);
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    const std::vector<Rgb>& pixels() const { return pixels_; }

    // A copy of the part inside `rect` (clipped to the image).
    Image crop(Rect rect) const;

private:
    int width_ = 0;
    int height_ = 0;
    Point origin_{};
    std::vector<Rgb> pixels_;
};

// Measures over the part of `rect` inside the image; the rect defaults to the whole image.
long countPixels(const Image& image, const PixelPredicate& match);
long countPixels(const Image& image, Rect rect, const PixelPredicate& match);

// Smallest rectangle (image coordinates) holding every matching pixel, if any matches.
std::optional<Rect> boundingBox(const Image& image, const PixelPredicate& match);
std::optional<Rect> boundingBox(const Image& image, Rect rect, const PixelPredicate& match);
// Bounding box of the pixels that differ from the background colour by more than `tolerance`.
std::optional<Rect> boundingBoxOfNonBackground(const Image& image, Rgb background, int tolerance = 0);

// Mean position of the matching pixels, if any matches.
struct Centroid {
    double x = 0;
    double y = 0;
};
std::optional<Centroid> centroid(const Image& image, const PixelPredicate& match);
std::optional<Centroid> centroid(const Image& image, Rect rect, const PixelPredicate& match);

// The colour found most often in `rect` (e.g. a window's background).
Rgb dominantColor(const Image& image, Rect rect);

// Pixels whose colours differ by more than `tolerance`; images of different sizes compare over
// their common part, and every pixel outside it counts as different.
long differenceCount(const Image& a, const Image& b, int tolerance = 0);

}  // namespace testing_support
