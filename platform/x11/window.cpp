// Native windows: creation, destruction, showing, geometry.
#include <algorithm>

#include "platform/messages.h"
#include "platform/window.h"
#include "platform/x11/channel_placement.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {

// Carries out window operations as X requests, from creation and showing to moving, destruction
// and coordinate translation, and turns colours into pixel values for backgrounds and drawing.
// Window entries supply the geometry and style, and the shared display state supplies the
// connection, visual and colormap. Functions that need the display return early when it is not
// open. Requests that the server may refuse run under an ErrorTrap, since Xlib reports such errors
// later than the call that caused them.
unsigned long pixelForColor(DisplayState& state, ColorRef color)
{
    // Red is in the lowest byte: 0xFF8000 means red 0, green 0x80, blue 0xFF, which under the
    // masks 0xFF0000, 0xFF00 and 0xFF becomes pixel 0x0080FF.
    const auto r = static_cast<std::uint8_t>(color & 0xFF);
    const auto g = static_cast<std::uint8_t>((color >> 8) & 0xFF);
    const auto b = static_cast<std::uint8_t>((color >> 16) & 0xFF);
    Visual* v = state.visual;
    if (v->c_class == TrueColor || v->c_class == DirectColor)
        return ChannelPlacement(v->red_mask).place(r) | ChannelPlacement(v->green_mask).place(g) |
               ChannelPlacement(v->blue_mask).place(b);
    XColor xc{};
    // X colour channels have 16 bits. Multiplying by 257 repeats the byte, so 0x80 becomes 0x8080
    // and 0xFF reaches the full 0xFFFF.
    xc.red = static_cast<unsigned short>(r * 257);
    xc.green = static_cast<unsigned short>(g * 257);
    xc.blue = static_cast<unsigned short>(b * 257);
    xc.flags = DoRed | DoGreen | DoBlue;
    if (XAllocColor(state.display, state.colormap, &xc))
        return xc.pixel;
    return BlackPixel(state.display, state.screen);
}

WindowHandle windowFromNative(::Window xwindow)
{
    return core::windowFromNative(static_cast<core::NativeWindow>(xwindow));
}

::Window nativeWindow(WindowHandle window)
{
    // Gives 0 for an unknown handle and for an entry whose native window is marked lost, so a
    // stale id is not handed out.
    WindowEntry* entry = findWindow(window);
    return entry != nullptr && !entry->nativeLost ? xwindowOf(*entry) : 0;
}

core::NativeWindow createNativeWindow(const WindowEntry& window, const WindowEntry* parent,
                                      const WindowClass& cls)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return 0;
    const bool child = !core::isTopLevel(window);
    XSetWindowAttributes attributes{};
    // The border pixel and colormap are set explicitly because a window whose visual or depth
    // differs from its parent's is refused with BadMatch if it inherits them.
    unsigned long mask = CWBorderPixel | CWColormap | CWEventMask;
    attributes.border_pixel = 0;
    attributes.colormap = s->colormap;
    attributes.event_mask =
        ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    // Children do not select key events, so X passes keys pressed over them up to the top-level
    // window.
    if (!child)
        attributes.event_mask |= KeyPressMask | KeyReleaseMask | FocusChangeMask;
    if (cls.background == kNoBackground) {
        // With no background the server leaves exposed areas unpainted until the program draws
        // them.
        attributes.background_pixmap = None;
        mask |= CWBackPixmap;
    } else {
        attributes.background_pixel = pixelForColor(*s, static_cast<ColorRef>(cls.background));
        mask |= CWBackPixel;
    }
    if (::Cursor cursor = nativeCursor(cls.cursor)) {
        attributes.cursor = cursor;
        mask |= CWCursor;
    }
    ::Window xwindow = 0;
    {
        ErrorTrap trap;
        // A child needs a non-null parent here. Sizes are raised to 1 because X refuses a width or
        // height of 0.
        xwindow = XCreateWindow(s->display, child ? xwindowOf(*parent) : s->root, window.x, window.y,
                                static_cast<unsigned>(std::max(window.width, 1)),
                                static_cast<unsigned>(std::max(window.height, 1)), 0, s->depth, InputOutput,
                                s->visual, mask, &attributes);
        // XCreateWindow returns an id before the server has judged the request, so a nonzero id
        // does not prove success; the trap does.
        if (trap.failed()) {
            noteFailure("cannot create an X window: " + trap.errorText());
            if (xwindow != 0)
                XDestroyWindow(s->display, xwindow);
            return 0;
        }
    }
    // For a top-level window the parent is its owner. The hint lets the window manager treat it
    // like a dialog of that window.
    if (xwindow != 0 && !child && parent != nullptr)
        XSetTransientForHint(s->display, xwindow, xwindowOf(*parent));
    return static_cast<core::NativeWindow>(xwindow);
}

void destroyNativeWindow(const WindowEntry& window)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    ErrorTrap trap;
    XDestroyWindow(s->display, xwindowOf(window));
}

void showNativeWindow(const WindowEntry& window, int command, bool wasVisible)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    const ::Window xwindow = xwindowOf(window);
    const bool topLevel = core::isTopLevel(window);
    switch (command) {
        case SW_HIDE:
            // Withdrawing also sends the window manager a synthetic UnmapNotify, which tells it to
            // let go of a window that is already iconified, where a plain unmap would go
            // unnoticed.
            if (topLevel)
                XWithdrawWindow(s->display, xwindow, s->screen);
            else
                XUnmapWindow(s->display, xwindow);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            if (!wasVisible)
                XMapWindow(s->display, xwindow);
            if (topLevel)
                XIconifyWindow(s->display, xwindow, s->screen);
            break;
        default:
            if (topLevel)
                XMapRaised(s->display, xwindow);
            else
                XMapWindow(s->display, xwindow);
            // Sent after the map request, so the window manager sees the window first.
            if (window.fullScreen && !wasVisible)
                requestFullScreenMonitor(window);
            if (topLevel && !wasVisible && !windowManagerPresent()) {
                // Without a window manager nobody gives the new window the focus.
                XSync(s->display, False);
                // Focusing a window that is not yet viewable is a BadMatch error; the trap keeps
                // it from Xlib's default handler, which ends the process.
                ErrorTrap trap;
                XSetInputFocus(s->display, xwindow, RevertToPointerRoot, CurrentTime);
            }
            break;
    }
    XFlush(s->display);
}

void moveNativeWindow(const WindowEntry& window)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    XMoveResizeWindow(s->display, xwindowOf(window), window.x, window.y,
                      static_cast<unsigned>(std::max(window.width, 1)),
                      static_cast<unsigned>(std::max(window.height, 1)));
    XFlush(s->display);
}

// Turns a window position into a screen position. The point is changed just on success, so after
// false it still holds the caller's values.
bool translateToRoot(const WindowEntry& window, Point* point)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return false;
    int sx = 0, sy = 0;
    ::Window childReturn = 0;
    if (!XTranslateCoordinates(s->display, xwindowOf(window), s->root, point->x, point->y, &sx, &sy,
                               &childReturn))
        return false;
    point->x = sx;
    point->y = sy;
    return true;
}

// The reverse of translateToRoot, with the same rule that a failure leaves the point untouched.
bool translateFromRoot(const WindowEntry& window, Point* point)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return false;
    int cx = 0, cy = 0;
    ::Window childReturn = 0;
    if (!XTranslateCoordinates(s->display, s->root, xwindowOf(window), point->x, point->y, &cx, &cy,
                               &childReturn))
        return false;
    point->x = cx;
    point->y = cy;
    return true;
}

}  // namespace platform::x11
