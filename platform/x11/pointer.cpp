// Pointer capture (an active pointer grab), pointer position and the window
// with the keyboard focus.
#include <deque>

#include "platform/input.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

WindowHandle gCapture = 0;
Point gLastPointer;

// Recent capture changes by the serial of the grab or ungrab request, so an
// event can be matched with the capture the server routed it under.
struct CaptureChange {
    unsigned long serial;
    WindowHandle capture;
};
std::deque<CaptureChange> gChanges;
WindowHandle gCaptureBeforeChanges = 0;
constexpr std::size_t kKeptChanges = 32;

void noteCaptureChange(Display* display, WindowHandle capture)
{
    gChanges.push_back(CaptureChange{NextRequest(display), capture});
    if (gChanges.size() > kKeptChanges) {
        gCaptureBeforeChanges = gChanges.front().capture;
        gChanges.pop_front();
    }
}

}  // namespace

WindowHandle captureAtSerial(unsigned long serial)
{
    WindowHandle capture = gCaptureBeforeChanges;
    for (const CaptureChange& change : gChanges) {
        if (change.serial > serial)
            break;
        capture = change.capture;
    }
    return capture;
}

WindowHandle captureWindow()
{
    return gCapture;
}

void forgetCapture(WindowHandle window)
{
    if (gCapture == window && window != 0)
        releaseCapture();
}

Point lastPointerPosition()
{
    return gLastPointer;
}

void notePointerPosition(std::int32_t x, std::int32_t y)
{
    gLastPointer = Point{x, y};
}

}  // namespace platform::x11

namespace platform {

WindowHandle setCapture(WindowHandle window)
{
    x11::WindowEntry* entry = x11::findWindow(window);
    x11::DisplayState* s = x11::openedDisplayState();
    const WindowHandle previous = x11::gCapture;
    if (entry == nullptr || s == nullptr)
        return previous;
    // An unviewable window cannot be grabbed; the capture still holds, and the
    // event translation redirects pointer events to it.
    x11::noteCaptureChange(s->display, window);
    XGrabPointer(s->display, entry->xwindow, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    // Synchronous, as the capture is: input that comes after this call goes
    // to the capturing window.
    XSync(s->display, False);
    x11::gCapture = window;
    return previous;
}

bool releaseCapture()
{
    x11::DisplayState* s = x11::openedDisplayState();
    if (x11::gCapture != 0 && s != nullptr) {
        x11::noteCaptureChange(s->display, 0);
        XUngrabPointer(s->display, CurrentTime);
        XSync(s->display, False);
    }
    x11::gCapture = 0;
    return true;
}

WindowHandle getCapture()
{
    return x11::gCapture;
}

bool getCursorPos(Point* point)
{
    x11::DisplayState* s = x11::displayState();
    if (s == nullptr || point == nullptr)
        return false;
    ::Window rootReturn = 0, childReturn = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    if (!XQueryPointer(s->display, s->root, &rootReturn, &childReturn, &rootX, &rootY, &winX, &winY, &mask))
        return false;
    point->x = rootX;
    point->y = rootY;
    return true;
}

bool setCursorPos(std::int32_t x, std::int32_t y)
{
    x11::DisplayState* s = x11::displayState();
    if (s == nullptr)
        return false;
    XWarpPointer(s->display, None, s->root, 0, 0, 0, 0, x, y);
    XFlush(s->display);
    x11::notePointerPosition(x, y);
    return true;
}

WindowHandle getForegroundWindow()
{
    x11::DisplayState* s = x11::openedDisplayState();
    if (s == nullptr)
        return 0;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(s->display, &focus, &revert);
    if (focus == None || focus == PointerRoot)
        return 0;
    return x11::topLevelOf(x11::windowFromNative(focus));
}

}  // namespace platform
