// X events handed to the core: one event in, at most one message out (or a
// change of window state).
#include <X11/Xutil.h>
#include <poll.h>

#include <cerrno>

#include "platform/display.h"
#include "platform/messages.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

// Without detectable auto-repeat the server sends each repeat as a release
// followed at once by a press of the same key at the same time; the release
// is dropped so the press counts as a repeat.
bool isRepeatRelease(DisplayState& state, const XKeyEvent& key)
{
    // The queue must be known to hold an event before the peek below, since XPeekEvent blocks on
    // an empty one. QueuedAfterReading also takes in what has already reached the socket, without
    // waiting.
    if (state.hasDetectableAutoRepeat || XEventsQueued(state.display, QueuedAfterReading) == 0)
        return false;
    XEvent next;
    XPeekEvent(state.display, &next);
    return next.type == KeyPress && next.xkey.window == key.window && next.xkey.keycode == key.keycode &&
           next.xkey.time == key.time;
}

void translateKey(DisplayState& state, XKeyEvent& key, bool press)
{
    refreshKeyTable(state);
    const WindowHandle window = windowFromNative(key.window);
    const KeyInfo info = keyInfoForKeycode(key.keycode);
    if (window == 0 || info.virtualKey == 0 || (!press && isRepeatRelease(state, key)))
        return;
    core::KeyEvent event;
    event.window = window;
    event.virtualKey = info.virtualKey;
    event.scanCode = static_cast<std::uint8_t>((key.keycode - 8) & 0xFF);
    event.extended = info.extended;
    event.down = press;
    event.altHeld = (key.state & Mod1Mask) != 0;
    event.controlHeld = (key.state & ControlMask) != 0;
    event.screen = Point{key.x_root, key.y_root};
    char text[8] = {};
    KeySym keysym = NoSymbol;
    if (press && XLookupString(&key, text, sizeof text, &keysym, nullptr) == 1)
        event.character = static_cast<unsigned char>(text[0]);
    core::postKey(event);
}

PointerEvent pointerEvent(unsigned long serial, ::Window xwindow, int x, int y, int rootX, int rootY,
                          unsigned state)
{
    PointerEvent event;
    event.eventWindow = windowFromNative(xwindow);
    event.client = Point{x, y};
    event.screen = Point{rootX, rootY};
    event.routedCapture = captureAtSerial(serial);
    // X reports the state before the event.
    event.leftHeld = (state & Button1Mask) != 0;
    event.middleHeld = (state & Button2Mask) != 0;
    event.rightHeld = (state & Button3Mask) != 0;
    event.shiftHeld = (state & ShiftMask) != 0;
    event.controlHeld = (state & ControlMask) != 0;
    return event;
}

void translateButton(XButtonEvent& button, bool press)
{
    PointerEvent event = pointerEvent(button.serial, button.window, button.x, button.y, button.x_root,
                                      button.y_root, button.state);
    switch (button.button) {
        case Button1:
            event.button = core::MouseButton::Left;
            break;
        case Button2:
            event.button = core::MouseButton::Middle;
            break;
        case Button3:
            event.button = core::MouseButton::Right;
            break;
        case Button4:
        case Button5:
            if (press) {
                event.action = core::PointerAction::Wheel;
                event.wheelDelta = button.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
                core::postPointerEvent(event);
                return;
            }
            [[fallthrough]];
        default:
            core::notePointerPosition(button.x_root, button.y_root);
            return;
    }
    event.action = press ? core::PointerAction::Press : core::PointerAction::Release;
    core::postPointerEvent(event);
}

void translateMotion(XMotionEvent& motion)
{
    core::postPointerEvent(pointerEvent(motion.serial, motion.window, motion.x, motion.y, motion.x_root,
                                        motion.y_root, motion.state));
}

// Keys released while another window has the keyboard never reach us, so the window is told it
// lost the focus and whatever it holds down counts as released. Focus moving between our own
// windows' parts, or following the pointer, is no change of the top-level window's focus.
void translateFocus(const XFocusChangeEvent& focus)
{
    if (focus.detail == NotifyInferior || focus.detail == NotifyPointer)
        return;
    const WindowHandle window = windowFromNative(focus.window);
    if (window == 0)
        return;
    core::nativeFocusChanged(window, focus.type == FocusIn);
}

// The two ids differ when the news comes through a selection on the parent. Acting just on the
// window's own report keeps one destruction from being handled twice.
void translateDestroy(const XDestroyWindowEvent& destroyed)
{
    // Our own windows leave the table before the server reports them gone, so
    // a window still known here was destroyed by another client.
    if (destroyed.event != destroyed.window)
        return;
    if (const WindowHandle window = windowFromNative(destroyed.window))
        core::nativeDestroyed(window);
}

}  // namespace

void pumpEvents()
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    // XPending also flushes our buffered requests when the queue is empty, and events that arrive
    // during the loop are handled in the same call.
    while (XPending(s->display) > 0) {
        XEvent event;
        XNextEvent(s->display, &event);
        translateEvent(*s, event);
    }
    // Covers a keyboard change that no key event followed in this drain.
    refreshKeyTable(*s);
}

bool waitForEvents()
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return false;
    // Requests still in Xlib's buffer must go out first, or the poll could wait forever for
    // answers to requests the server has not seen.
    XFlush(s->display);
    pollfd descriptor{ConnectionNumber(s->display), POLLIN, 0};
    // The wait has no timeout. An interrupting signal counts as success, so the caller gets its
    // turn; false means a closed connection or a failed poll.
    return poll(&descriptor, 1, -1) >= 0 || errno == EINTR;
}
void translateEvent(DisplayState& state, XEvent& event)
{
    switch (event.type) {
        case KeyPress:
            translateKey(state, event.xkey, true);
            break;
        case KeyRelease:
            translateKey(state, event.xkey, false);
            break;
        case ButtonPress:
            translateButton(event.xbutton, true);
            break;
        case ButtonRelease:
            translateButton(event.xbutton, false);
            break;
        case MotionNotify:
            translateMotion(event.xmotion);
            break;
        case Expose: {
            // Expose gives a corner and a size, Rect wants edges: 100x50 at (10, 20) becomes {10,
            // 20, 110, 70}.
            const Rect area{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                            event.xexpose.y + event.xexpose.height};
            core::nativeExposed(windowFromNative(event.xexpose.window), area);
            break;
        }
        case ConfigureNotify:
            core::nativeResized(windowFromNative(event.xconfigure.window), event.xconfigure.width,
                                event.xconfigure.height);
            break;
        case DestroyNotify:
            translateDestroy(event.xdestroywindow);
            break;
        case FocusIn:
        case FocusOut:
            translateFocus(event.xfocus);
            break;
        case MapNotify:
        case UnmapNotify:
            core::nativeOnScreen(
                windowFromNative(event.type == MapNotify ? event.xmap.window : event.xunmap.window),
                event.type == MapNotify);
            break;
        case ClientMessage:
            // The message type says that this is a window manager protocol, and the first data
            // item says which one. The window still exists afterwards; closing it is left to the
            // core.
            if (event.xclient.message_type == state.atoms.wmProtocols && event.xclient.format == 32 &&
                static_cast<Atom>(event.xclient.data.l[0]) == state.atoms.wmDeleteWindow) {
                core::nativeCloseRequested(windowFromNative(event.xclient.window));
            }
            break;
        // XKB's event number is assigned by the server at run time, so it cannot be a case label;
        // MappingNotify takes this way too.
        default:
            keyboardEvent(state, event);
            break;
    }
}

}  // namespace platform::x11
