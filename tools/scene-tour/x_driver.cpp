/*
 * Finds windows by title, copies screen pixels and injects keyboard and mouse input, all over one
 * Xlib connection. The constructor opens that connection and the other methods use it unchecked,
 * so ok() must be true before they are called. A window from findWindow can be passed to area, and
 * the resulting rectangle to grab. Each injected event is followed by XSync, so the server has
 * processed the request before the method returns.
 */
#include "tools/scene-tour/x_driver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <thread>

namespace scene_tour {

namespace {

// Counts the zero bits below a colour mask: 0xff00 gives 8. A zero mask gives 0 instead of looping
// forever.
int shiftOf(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

}  // namespace

XDriver::XDriver()
{
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        problem_ = "cannot open the X display";
        return;
    }
    // Windows may vanish while the tree is walked; their errors are expected and ignored.
    errorTrap_.emplace(display_);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    xtest_ = XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor);
    if (!xtest_)
        problem_ = "the X server has no XTest extension";
}

XDriver::~XDriver()
{
    // The trap was built on this display, so it is released first. Left to the implicit member
    // destruction, it would outlive the connection.
    errorTrap_.reset();
    if (display_)
        XCloseDisplay(display_);
}

std::string XDriver::title(Window window)
{
    std::string result;
    Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length 1024 is in 32-bit units, so at most 4096 bytes of title are read.
    if (XGetWindowProperty(display_, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        // Success is also returned when the property is missing or has another type, hence the
        // check before the bytes are used.
        if (type == utf8 && format == 8)
            result.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (!result.empty())
        return result;
    // Without a usable UTF-8 title, fall back to the older WM_NAME property.
    char* name = nullptr;
    if (XFetchName(display_, window, &name) && name) {
        result = name;
        XFree(name);
    }
    return result;
}

// Depth-first search that tests a window before its children, so with duplicate titles an ancestor
// wins over its descendants. A window that can't be queried ends only its own branch.
std::optional<Window> XDriver::searchTree(Window window, const std::string& wanted)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable &&
        title(window) == wanted)
        return window;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i)
        found = searchTree(children[i], wanted);
    if (children)
        XFree(children);
    return found;
}

std::optional<Window> XDriver::findWindow(const std::string& wanted, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (auto found = searchTree(DefaultRootWindow(display_), wanted))
            return found;
        // The deadline is checked after a search, so even a zero timeout looks through the tree
        // once.
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool XDriver::windowExists(Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display_, window, &attributes) != 0;
}

std::optional<ScreenRect> XDriver::area(Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes))
        return std::nullopt;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame. Translating the window's own origin gives root coordinates at any nesting depth.
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
        return std::nullopt;
    return ScreenRect{x, y, attributes.width, attributes.height};
}

RgbImage XDriver::grab(ScreenRect rect)
{
    RgbImage out;
    const int screenW = DisplayWidth(display_, DefaultScreen(display_));
    const int screenH = DisplayHeight(display_, DefaultScreen(display_));
    // XGetImage fails on a rectangle that reaches outside the screen, so clip first. With x = -10
    // and width 100, columns 0 to 89 are read and the picture is 90 wide, so its size can differ
    // from the request.
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.width, screenW), y1 = std::min(rect.y + rect.height, screenH);
    if (x1 <= x0 || y1 <= y0)
        return out;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x0, y0, static_cast<unsigned>(x1 - x0),
                              static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
    if (!image)
        return out;
    // With any other pixel size the picture stays empty, which writePng rejects.
    if (image->bits_per_pixel == 24 || image->bits_per_pixel == 32) {
        const int rs = shiftOf(image->red_mask), gs = shiftOf(image->green_mask), bs = shiftOf(image->blue_mask);
        out.width = image->width;
        out.height = image->height;
        out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
        size_t i = 0;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                // With a red mask of 0xff0000 the shift is 16, so pixel 0x336699 yields 0x33.
                out.rgb[i++] = static_cast<std::uint8_t>((p & image->red_mask) >> rs);
                out.rgb[i++] = static_cast<std::uint8_t>((p & image->green_mask) >> gs);
                out.rgb[i++] = static_cast<std::uint8_t>((p & image->blue_mask) >> bs);
            }
    }
    XDestroyImage(image);
    return out;
}

bool XDriver::key(KeySym keysym, bool press)
{
    // Only the key itself is sent, without modifiers: for a capital letter the caller has to hold
    // Shift. A keysym that is not on the current keyboard map gives code 0, and nothing is sent.
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(display_, code, press ? True : False, CurrentTime);
    XSync(display_, False);
    return true;
}

bool XDriver::tap(KeySym keysym) { return key(keysym, true) && key(keysym, false); }

void XDriver::moveTo(int x, int y)
{
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XSync(display_, False);
}

void XDriver::button(unsigned number, bool press)
{
    XTestFakeButtonEvent(display_, number, press ? True : False, CurrentTime);
    XSync(display_, False);
}

void XDriver::drag(unsigned number, int x0, int y0, int x1, int y1, int steps, std::chrono::milliseconds pause)
{
    moveTo(x0, y0);
    std::this_thread::sleep_for(pause);
    button(number, true);
    std::this_thread::sleep_for(pause);
    // At least one step avoids dividing by zero and ensures that the pointer reaches the end point
    // before the release.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing spreads the rounding and lands exactly on the end: from 10
        // to 20 in 4 steps gives 12, 15, 17, 20.
        moveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        std::this_thread::sleep_for(pause);
    }
    button(number, false);
    std::this_thread::sleep_for(pause);
}

}  // namespace scene_tour
