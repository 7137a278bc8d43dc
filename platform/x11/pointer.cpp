// Pointer capture as an active pointer grab, the pointer position and the
// window with the keyboard focus.
#include "platform/x11/x11_platform.h"
#include "platform/x11/x11_state.h"

namespace platform::x11 {
namespace {

constexpr std::size_t kKeptChanges = 32;

// Must run directly before the grab or ungrab: NextRequest is the serial the next request will
// get, so a request in between would take the recorded number.
void noteCaptureChange(Display* display, WindowHandle capture)
{
    State& s = state();
    s.captureChanges.push_back(CaptureChange{NextRequest(display), capture});
    if (s.captureChanges.size() > kKeptChanges) {
        // The change dropped here becomes the base, so serials older than the kept changes still
        // get the latest capture known before them.
        s.captureBeforeChanges = s.captureChanges.front().capture;
        s.captureChanges.pop_front();
    }
}

}  // namespace

// Relies on the changes being in rising serial order. With base 0 and changes {100, A} and {120,
// 0}, serial 90 gives 0, 110 gives A and 120 gives 0: an equal serial counts as after the change.
WindowHandle captureAtSerial(unsigned long serial)
{
    WindowHandle capture = state().captureBeforeChanges;
    for (const CaptureChange& change : state().captureChanges) {
        if (change.serial > serial)
            break;
        capture = change.capture;
    }
    return capture;
}

void grabPointer(const WindowEntry& window)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    // An unviewable window cannot be grabbed; the capture still holds, and the
    // core redirects pointer events to it.
    noteCaptureChange(s->display, window.handle);
    XGrabPointer(s->display, xwindowOf(window), False,
                 ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync, None,
                 None, CurrentTime);
    // Waits until the server has handled the grab, so it is in force or refused on return.
    XSync(s->display, False);
}

void ungrabPointer()
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    noteCaptureChange(s->display, 0);
    XUngrabPointer(s->display, CurrentTime);
    XSync(s->display, False);
}

bool cursorPos(Point* point)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return false;
    ::Window rootReturn = 0, childReturn = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    // False when the pointer is on another screen; `point` is then left untouched.
    if (!XQueryPointer(s->display, s->root, &rootReturn, &childReturn, &rootX, &rootY, &winX, &winY, &mask))
        return false;
    point->x = rootX;
    point->y = rootY;
    return true;
}

bool warpPointer(std::int32_t x, std::int32_t y)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return false;
    // With no source window the move is unconditional, and x and y are root coordinates.
    XWarpPointer(s->display, None, s->root, 0, 0, 0, 0, x, y);
    XFlush(s->display);
    return true;
}

WindowHandle foregroundWindow()
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return 0;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(s->display, &focus, &revert);
    // Neither value is a real window: no focus at all, or focus that follows the pointer.
    if (focus == None || focus == PointerRoot)
        return 0;
    return windowFromNative(focus);
}

WindowHandle windowAtScreenPoint(Point point)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return 0;
    ::Window current = s->root;
    WindowHandle found = 0;
    // Each round goes one level down to the child under the point, passing through foreign windows
    // such as a window manager's frame. The limit bounds the number of round trips.
    for (int depth = 0; depth < 64; ++depth) {
        int x = 0, y = 0;
        ::Window child = None;
        if (!XTranslateCoordinates(s->display, s->root, current, point.x, point.y, &x, &y, &child) ||
            child == None)
            break;
        current = child;
        // A deeper window of ours replaces the one found above it, so the innermost wins.
        if (const WindowHandle ours = windowFromNative(child))
            found = ours;
    }
    return found;
}

}  // namespace platform::x11
