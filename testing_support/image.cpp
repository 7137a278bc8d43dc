/*
 * Holds an RGB picture in memory and takes the measurements tests need from it. Functions given a
 * rectangle clip it to the image first, so one partly or wholly outside reads only real pixels, or
 * none. The whole-image overloads pass bounds() on to the rectangle versions. Measured positions
 * are image coordinates; the origin is not added.
 */
#include "testing_support/image.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace testing_support {

int colorDistance(Rgb a, Rgb b)
{
    // The 8-bit channels are promoted to int before the subtraction, so a negative difference
    // survives until abs: 10 against 250 gives 240.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

int luminance(Rgb c)
{
    // The weights add up to 1000, so white gives 255; pure green gives 149685 / 1000 = 149, the
    // fraction dropped.
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

PixelPredicate near(Rgb color, int tolerance)
{
    // Captured by value, so the predicate can outlive this call. The bound is inclusive, which
    // makes notNear() the exact complement for the same arguments.
    return [color, tolerance](Rgb c) { return colorDistance(c, color) <= tolerance; };
}

PixelPredicate notNear(Rgb color, int tolerance)
{
    return [color, tolerance](Rgb c) { return colorDistance(c, color) > tolerance; };
}

PixelPredicate darkerThan(int luma)
{
    return [luma](Rgb c) { return luminance(c) < luma; };
}

PixelPredicate brighterThan(int luma)
{
    return [luma](Rgb c) { return luminance(c) > luma; };
}

// Negative sizes become 0. The pixel count uses the clamped members, which relies on width_ and
// height_ being declared before pixels_.
Image::Image(int width, int height, Rgb fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill)
{
}

Rgb Image::pixel(int x, int y) const
{
    if (!contains(x, y)) {
        return {};
    }
    // Rows follow one another from the top: in an image 10 wide, pixel (3, 2) is element 23.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Image::setPixel(int x, int y, Rgb color)
{
    if (contains(x, y)) {
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(x)] = color;
    }
}

namespace {
// Cuts by edges, not by size: x = -5 with width 20 in an image 10 wide gives x = 0 and width 10.
// Without overlap the result is an empty Rect, over which the callers' loops do not run.
Rect clip(const Image& image, Rect rect)
{
    const int x0 = std::max(rect.x, 0);
    const int y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.right(), image.width());
    const int y1 = std::min(rect.bottom(), image.height());
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Image Image::crop(Rect rect) const
{
    const Rect part = clip(*this, rect);
    Image result(part.width, part.height);
    // The origin follows the clipped corner, not the requested one, so pixels of the copy still
    // map to their own screen positions.
    result.setOrigin({origin_.x + part.x, origin_.y + part.y});
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            result.setPixel(x, y, pixel(part.x + x, part.y + y));
        }
    }
    return result;
}

long countPixels(const Image& image, const PixelPredicate& match)
{
    return countPixels(image, image.bounds(), match);
}

long countPixels(const Image& image, Rect rect, const PixelPredicate& match)
{
    const Rect part = clip(image, rect);
    long count = 0;
    for (int y = part.y; y < part.bottom(); ++y) {
        for (int x = part.x; x < part.right(); ++x) {
            if (match(image.pixel(x, y))) {
                ++count;
            }
        }
    }
    return count;
}

std::optional<Rect> boundingBox(const Image& image, const PixelPredicate& match)
{
    return boundingBox(image, image.bounds(), match);
}

std::optional<Rect> boundingBox(const Image& image, Rect rect, const PixelPredicate& match)
{
    const Rect part = clip(image, rect);
    // Starts as an inverted box, so the first match sets all four edges, and x1 still below x0
    // after the loops means nothing matched.
    int x0 = part.right();
    int y0 = part.bottom();
    int x1 = part.x - 1;
    int y1 = part.y - 1;
    for (int y = part.y; y < part.bottom(); ++y) {
        for (int x = part.x; x < part.right(); ++x) {
            if (match(image.pixel(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < x0) {
        return std::nullopt;
    }
    // Both edges are inclusive, hence the + 1: matches in columns 4 to 6 give width 3.
    return Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::optional<Rect> boundingBoxOfNonBackground(const Image& image, Rgb background, int tolerance)
{
    return boundingBox(image, notNear(background, tolerance));
}

std::optional<Centroid> centroid(const Image& image, const PixelPredicate& match)
{
    return centroid(image, image.bounds(), match);
}

std::optional<Centroid> centroid(const Image& image, Rect rect, const PixelPredicate& match)
{
    const Rect part = clip(image, rect);
    double sumX = 0;
    double sumY = 0;
    long count = 0;
    for (int y = part.y; y < part.bottom(); ++y) {
        for (int x = part.x; x < part.right(); ++x) {
            if (match(image.pixel(x, y))) {
                sumX += x;
                sumY += y;
                ++count;
            }
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    return Centroid{sumX / static_cast<double>(count), sumY / static_cast<double>(count)};
}

Rgb dominantColor(const Image& image, Rect rect)
{
    const Rect part = clip(image, rect);
    std::unordered_map<std::uint32_t, long> counts;
    for (int y = part.y; y < part.bottom(); ++y) {
        for (int x = part.x; x < part.right(); ++x) {
            const Rgb c = image.pixel(x, y);
            ++counts[(std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b];
        }
    }
    std::uint32_t best = 0;
    long bestCount = -1;
    for (const auto& [key, count] : counts) {
        // The map's order is unspecified, so a tie goes to the smaller key to keep the result
        // repeatable. With no pixels, best stays 0, which is black.
        if (count > bestCount || (count == bestCount && key < best)) {
            best = key;
            bestCount = count;
        }
    }
    return {static_cast<std::uint8_t>(best >> 16), static_cast<std::uint8_t>(best >> 8),
            static_cast<std::uint8_t>(best)};
}

long differenceCount(const Image& a, const Image& b, int tolerance)
{
    const int width = std::min(a.width(), b.width());
    const int height = std::min(a.height(), b.height());
    long differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (colorDistance(a.pixel(x, y), b.pixel(x, y)) > tolerance) {
                ++differing;
            }
        }
    }
    const long areaA = static_cast<long>(a.width()) * a.height();
    const long areaB = static_cast<long>(b.width()) * b.height();
    const long common = static_cast<long>(width) * height;
    // A 10x10 image against a 10x8 one shares 80 pixels, so 20 are added to those that differ
    // inside.
    return differing + (areaA - common) + (areaB - common);
}

}  // namespace testing_support
