/*
 * Copies pixels from the root window into an Image with 8-bit channels. The screen and window
 * grabs only work out a rectangle and hand it to grabRect, which clips it, fetches it in one
 * request and converts it pixel by pixel. The colour masks are turned into shifts and widths once
 * per grab, then applied to each pixel. A grab that cannot be made comes back as an empty image.
 */
#include "testing_support/screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "platform/x11/error_trap.h"
#include "testing_support/window_lookup.h"

namespace testing_support {

namespace {

// Shift that brings the top bit of an 8-bit channel to bit 7, and the channel's width.
struct Channel {
    // Count of zero bits below the mask: shifting a pixel right by it puts the channel's lowest
    // bit at bit 0.
    int shift = 0;
    int bits = 0;
};

Channel channelOf(unsigned long mask)
{
    Channel channel;
    // A zero mask has no set bit to end the first loop below. For 0xf800 the loops give shift 11
    // and 5 bits.
    if (mask == 0) {
        return channel;
    }
    while ((mask & 1UL) == 0) {
        mask >>= 1;
        ++channel.shift;
    }
    while ((mask & 1UL) != 0) {
        mask >>= 1;
        ++channel.bits;
    }
    return channel;
}

std::uint8_t extract(unsigned long pixel, Channel channel)
{
    const unsigned long value = (pixel >> channel.shift) & ((1UL << channel.bits) - 1);
    if (channel.bits >= 8) {
        return static_cast<std::uint8_t>(value >> (channel.bits - 8));
    }
    // Replicate the high bits so full intensity maps to 255.
    unsigned long wide = value << (8 - channel.bits);
    // A 5-bit 31 is 248 here, and 248 >> 5 adds the missing 7 to make 255.
    wide |= wide >> channel.bits;
    return static_cast<std::uint8_t>(wide);
}

}  // namespace

Image grabScreen(Display* display)
{
    const int screen = DefaultScreen(display);
    return grabRect(display, {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
}

Image grabRect(Display* display, Rect rect)
{
    const int screen = DefaultScreen(display);
    // XGetImage fails with BadMatch when the area reaches outside the root window, so the
    // rectangle is clipped before the request.
    const int x0 = std::max(rect.x, 0);
    const int y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.right(), DisplayWidth(display, screen));
    const int y1 = std::min(rect.bottom(), DisplayHeight(display, screen));
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    Visual* visual = DefaultVisual(display, screen);
    if (visual->c_class != TrueColor) {
        return {};
    }
    platform::x11::ErrorTrap trap(display);
    XImage* ximage = XGetImage(display, DefaultRootWindow(display), x0, y0, static_cast<unsigned>(x1 - x0),
                               static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
    if (ximage == nullptr) {
        return {};
    }
    const Channel red = channelOf(ximage->red_mask != 0 ? ximage->red_mask : visual->red_mask);
    const Channel green = channelOf(ximage->green_mask != 0 ? ximage->green_mask : visual->green_mask);
    const Channel blue = channelOf(ximage->blue_mask != 0 ? ximage->blue_mask : visual->blue_mask);
    Image image(x1 - x0, y1 - y0);
    image.setOrigin({x0, y0});
    // For this layout the pixel is assembled from its bytes without a call per pixel; other depths
    // and byte orders go through XGetPixel.
    const bool direct32 = ximage->bits_per_pixel == 32 && ximage->byte_order == LSBFirst;
    for (int y = 0; y < image.height(); ++y) {
        // Rows are bytes_per_line apart, which may include padding beyond the pixels.
        const auto* row = reinterpret_cast<const unsigned char*>(ximage->data) +
                          static_cast<std::size_t>(y) * static_cast<std::size_t>(ximage->bytes_per_line);
        for (int x = 0; x < image.width(); ++x) {
            unsigned long pixel = 0;
            if (direct32) {
                const unsigned char* p = row + 4 * static_cast<std::size_t>(x);
                pixel = static_cast<unsigned long>(p[0]) | (static_cast<unsigned long>(p[1]) << 8) |
                        (static_cast<unsigned long>(p[2]) << 16) | (static_cast<unsigned long>(p[3]) << 24);
            } else {
                pixel = XGetPixel(ximage, x, y);
            }
            image.setPixel(x, y, {extract(pixel, red), extract(pixel, green), extract(pixel, blue)});
        }
    }
    XDestroyImage(ximage);
    return image;
}

Image grabWindow(Display* display, Window window)
{
    // The area is in root coordinates, as grabRect expects. A window partly off the screen gives a
    // smaller image.
    const std::optional<Rect> area = clientGeometry(display, window);
    if (!area) {
        return {};
    }
    return grabRect(display, *area);
}

}  // namespace testing_support
