// 32-bit pixels onto a window with XPutImage, converted to the windows' TrueColor visual.
#include <X11/Xutil.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/x11/channel_placement.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {

namespace {

// A colour of a colormap screen: allocated once a colour, else black or white, whichever is nearer.
unsigned long colormapPixel(Display* display, Colormap colormap, std::uint32_t rgb,
                            std::unordered_map<std::uint32_t, unsigned long>& allocated)
{
    // putImage keeps this map for one call, so each distinct colour costs one XAllocColor round
    // trip per image, however many pixels have it.
    const auto found = allocated.find(rgb);
    if (found != allocated.end())
        return found->second;
    XColor colour{};
    // X colour channels are 16 bits wide; times 257 repeats the byte, so 0x80 becomes 0x8080 and
    // 0xFF becomes the full 0xFFFF.
    colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
    colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
    colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    const int screen = DefaultScreen(display);
    // The threshold is 3 * 128: grey 0x808080 sums to 384 and counts as light, 0x7F7F7F sums to
    // 381 and does not.
    const bool light = ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) >= 384;
    const unsigned long pixel = XAllocColor(display, colormap, &colour) != 0 ? colour.pixel
                                : light                                      ? WhitePixel(display, screen)
                                                                             : BlackPixel(display, screen);
    allocated.emplace(rgb, pixel);
    return pixel;
}

}  // namespace

// `pitch` counts pixels, not bytes, as it is added to a 32-bit pointer. False means only that no
// XImage could be made; errors from the server arrive later and are left to the caller's trap.
bool putImage(Display* display, Visual* visual, Colormap colormap, int depth, Drawable target, std::int32_t x,
              std::int32_t y, std::int32_t width, std::int32_t height, const std::uint32_t* pixels,
              std::int32_t pitch)
{
    const bool trueColour = visual->c_class == TrueColor || visual->c_class == DirectColor;
    std::unordered_map<std::uint32_t, unsigned long> allocated;
    // Created without data, because bytes_per_line, which Xlib works out from the depth and the
    // 32-bit row padding, is needed to size the buffer.
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (image == nullptr)
        return false;
    std::vector<char> data(static_cast<std::size_t>(image->bytes_per_line) *
                           static_cast<std::size_t>(height));
    image->data = data.data();
    const ChannelPlacement red(visual->red_mask);
    const ChannelPlacement green(visual->green_mask);
    const ChannelPlacement blue(visual->blue_mask);
    // Rows can be copied unchanged only if the image stores the same 0xRRGGBB words, low byte
    // first.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                        visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
                        visual->blue_mask == 0xFF;
    for (std::int32_t row = 0; row < height; ++row) {
        const std::uint32_t* source =
            pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(pitch);
        if (direct && trueColour) {
            // Copied row by row, since the source pitch and the image's bytes_per_line may differ.
            std::memcpy(image->data + row * image->bytes_per_line, source,
                        static_cast<std::size_t>(width) * sizeof(std::uint32_t));
            continue;
        }
        for (std::int32_t column = 0; column < width; ++column) {
            const std::uint32_t p = source[column];
            if (!trueColour) {
                // Masking off the top byte lets pixels that differ only there share one cache
                // entry.
                XPutPixel(image, column, row, colormapPixel(display, colormap, p & 0xFFFFFF, allocated));
                continue;
            }
            XPutPixel(image, column, row,
                      red.place(static_cast<std::uint8_t>(p >> 16)) |
                          green.place(static_cast<std::uint8_t>(p >> 8)) |
                          blue.place(static_cast<std::uint8_t>(p)));
        }
    }
    GC gc = XCreateGC(display, target, 0, nullptr);
    XPutImage(display, target, gc, image, 0, 0, x, y, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XFreeGC(display, gc);
    // XDestroyImage would free the data as well, but the vector owns it; clearing the pointer
    // prevents a double free.
    image->data = nullptr;
    XDestroyImage(image);
    return true;
}

bool putWindowImage(const WindowEntry& window, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height, const std::uint32_t* pixels, std::int32_t pitch)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return false;
    ErrorTrap trap;
    // The && order matters: the trap is asked only after the drawing requests were made.
    return putImage(s->display, s->visual, s->colormap, s->depth, xwindowOf(window), x, y, width, height,
                    pixels, pitch) &&
           !trap.failed();
}

}  // namespace platform::x11
