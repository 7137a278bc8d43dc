// An icon file gives the window every size it holds, so the window manager can pick the one it
// shows: the _NET_WM_ICON property lists them, largest first.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with it.
#include <X11/Xatom.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/window/LumoraCursorFile.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/x11/x11_platform.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_dir.h"

namespace bitmap_tests {
namespace {

// Builds a square picture of one colour, so any pixel read back identifies its entry. At 8 bits or
// fewer the colour goes into a one-entry table and each pixel is index 0; above that the pixels
// hold the colour itself.
IconEntryContents squareEntry(std::int32_t side, std::uint16_t bpp, std::uint32_t colour)
{
    IconEntryContents e;
    e.picture.bitsPerPixel = bpp;
    e.picture.width = side;
    e.picture.height = side;
    const std::size_t pixels = std::size_t(side) * std::size_t(side);
    if (bpp <= 8) {
        e.picture.colorTable = {
            Colour{std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour)}};
        e.picture.pixels.assign(pixels, 0);
    } else {
        e.picture.pixels.assign(pixels, colour);
    }
    // No pixel is masked out, so the test expects each picture fully opaque, with 0xFF on top of
    // its colour.
    e.mask.assign(pixels, false);
    return e;
}

// (width, height, first pixel) of each picture in the window's _NET_WM_ICON, in order.
std::vector<std::pair<std::pair<unsigned long, unsigned long>, unsigned long>> iconSizes(
    platform::WindowHandle window)
{
    std::vector<std::pair<std::pair<unsigned long, unsigned long>, unsigned long>> sizes;
    Display* display = platform::x11::displayState()->display;
    // Waits until the server has handled the requests already sent on this connection, so the read
    // below sees their effect.
    XSync(display, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length limit counts 32-bit units. A missing property still returns Success but leaves
    // data null, which gives an empty list.
    if (XGetWindowProperty(display, platform::x11::nativeWindow(window),
                           XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) != Success ||
        data == nullptr)
        return sizes;
    // Xlib hands back 32-bit items as an array of C longs, even where a long has 64 bits.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i + 2 <= count;) {
        const unsigned long w = values[i];
        const unsigned long h = values[i + 1];
        // The mask drops the upper half of a 64-bit long, which sign extension may have filled
        // when alpha is 0xFF.
        sizes.push_back({{w, h}, i + 2 < count ? values[i + 2] & 0xFFFFFFFFu : 0});
        // Skips the two size values and the pixels: after a 48 x 48 picture the next header is 2 +
        // 2304 = 2306 values on.
        i += 2 + w * h;
    }
    XFree(data);
    return sizes;
}

TEST(WindowIconFile, WindowGetsEverySizeOfTheIconFile)
{
    // iconSizes dereferences this state unchecked.
    ASSERT_NE(platform::x11::displayState(), nullptr);
    TempDir dir;
    const std::string path = dir.file("app.ico");
    // The entries are out of order, with two of side 32, so the expected list shows both sorting
    // and choice by depth.
    ASSERT_TRUE(
        writeFile(path, buildIconFile(1, {squareEntry(16, 24, 0x112233), squareEntry(32, 4, 0x445566),
                                          squareEntry(1100, 24, 0x778899), squareEntry(48, 24, 0xAABBCC),
                                          squareEntry(32, 24, 0xDDEEFF)})));
    const platform::IconHandle icon = lumora::loadIconFile(path.c_str());
    ASSERT_NE(icon, 0u);

    platform::WindowClass cls;
    cls.windowProc = platform::defWindowProc;
    cls.className = "IconFileWindow";
    cls.icon = icon;
    ASSERT_NE(platform::registerClass(cls), 0);
    const platform::WindowHandle window =
        platform::createWindow(0, "IconFileWindow", "icon sizes", platform::WS_POPUP | platform::WS_VISIBLE,
                               0, 0, 100, 80, 0, 0, nullptr);
    ASSERT_NE(window, 0u);
    using Size = std::pair<std::pair<unsigned long, unsigned long>, unsigned long>;
    // The 1100 x 1100 entry must be absent, as must the 4-bit 0x445566 one.
    EXPECT_EQ(iconSizes(window), (std::vector<Size>{{{48, 48}, 0xFFAABBCC},
                                                    {{32, 32}, 0xFFDDEEFF},  // the deeper of the two
                                                    {{16, 16}, 0xFF112233}}));
    platform::destroyWindow(window);
}

}  // namespace
}  // namespace bitmap_tests
