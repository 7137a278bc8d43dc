// One X event in, at most one message out (or a change of window state).
#include <X11/Xutil.h>

#include <array>

#include "platform/display.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

// Keys now down, to mark auto-repeated key-downs.
std::array<bool, 256> gKeyDown{};

std::intptr_t mouseKeyFlags(unsigned state)
{
    std::intptr_t flags = 0;
    if ((state & Button1Mask) != 0)
        flags |= MK_LBUTTON;
    if ((state & Button2Mask) != 0)
        flags |= MK_MBUTTON;
    if ((state & Button3Mask) != 0)
        flags |= MK_RBUTTON;
    if ((state & ShiftMask) != 0)
        flags |= MK_SHIFT;
    if ((state & ControlMask) != 0)
        flags |= MK_CONTROL;
    return flags;
}

std::intptr_t buttonFlag(unsigned button)
{
    switch (button) {
        case Button1:
            return MK_LBUTTON;
        case Button2:
            return MK_MBUTTON;
        case Button3:
            return MK_RBUTTON;
        default:
            return 0;
    }
}

QueuedMessage queued(WindowHandle window, std::uint32_t number, std::intptr_t wParam, std::intptr_t lParam,
                     std::int32_t rootX, std::int32_t rootY)
{
    QueuedMessage q;
    q.message.window = window;
    q.message.message = number;
    q.message.wParam = wParam;
    q.message.lParam = lParam;
    q.message.time = tickCount();
    q.message.point = Point{rootX, rootY};
    return q;
}

constexpr unsigned kAnyButtonMask = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;

// The window a pointer event belongs to and its client coordinates there:
// the capture holder the server routed it under takes everything.
bool pointerTarget(unsigned long serial, ::Window xwindow, int x, int y, int rootX, int rootY,
                   WindowHandle* target, Point* client, WindowHandle* routedCapture)
{
    const WindowHandle eventWindow = windowFromNative(xwindow);
    const WindowHandle capture = captureAtSerial(serial);
    *routedCapture = capture;
    if (capture != 0 && findWindow(capture) != nullptr && capture != eventWindow) {
        Point origin;
        if (!clientToScreen(capture, &origin))
            return false;
        *target = capture;
        *client = Point{rootX - origin.x, rootY - origin.y};
        return true;
    }
    if (eventWindow == 0)
        return false;
    *target = eventWindow;
    *client = Point{x, y};
    return true;
}

// Without detectable auto-repeat the server sends each repeat as a release
// followed at once by a press of the same key at the same time; the release
// is dropped so the press counts as a repeat.
bool isRepeatRelease(DisplayState& state, const XKeyEvent& key)
{
    if (state.hasDetectableAutoRepeat || XEventsQueued(state.display, QueuedAfterReading) == 0)
        return false;
    XEvent next;
    XPeekEvent(state.display, &next);
    return next.type == KeyPress && next.xkey.window == key.window && next.xkey.keycode == key.keycode &&
           next.xkey.time == key.time;
}

void translateKey(DisplayState& state, XKeyEvent& key, bool press)
{
    const WindowHandle window = windowFromNative(key.window);
    const KeyInfo info = keyInfoForKeycode(key.keycode);
    if (window == 0 || info.virtualKey == 0)
        return;
    const bool alt = (key.state & Mod1Mask) != 0 && (key.state & ControlMask) == 0;
    std::intptr_t lParam = 1 | (static_cast<std::intptr_t>((key.keycode - 8) & 0xFF) << 16);
    if (info.extended)
        lParam |= kKeyExtendedBit;
    if (alt)
        lParam |= kKeyAltDownBit;
    const std::size_t slot = key.keycode & 0xFF;
    QueuedMessage q;
    if (press) {
        if (gKeyDown[slot])
            lParam |= kKeyWasDownBit;
        gKeyDown[slot] = true;
        const bool system = alt || info.virtualKey == VK_MENU || info.virtualKey == VK_F10;
        q = queued(window, system ? WM_SYSKEYDOWN : WM_KEYDOWN, info.virtualKey, lParam, key.x_root,
                   key.y_root);
        char text[8] = {};
        KeySym keysym = NoSymbol;
        if (XLookupString(&key, text, sizeof text, &keysym, nullptr) == 1)
            q.character = static_cast<unsigned char>(text[0]);
    } else {
        if (isRepeatRelease(state, key))
            return;
        gKeyDown[slot] = false;
        lParam |= kKeyWasDownBit | kKeyReleasedBit;
        const bool system = alt || info.virtualKey == VK_MENU;
        q = queued(window, system ? WM_SYSKEYUP : WM_KEYUP, info.virtualKey, lParam, key.x_root, key.y_root);
    }
    postInput(q);
}

void translateButton(XButtonEvent& button, bool press)
{
    notePointerPosition(button.x_root, button.y_root);
    WindowHandle target = 0, routedCapture = 0;
    Point client;
    if (!pointerTarget(button.serial, button.window, button.x, button.y, button.x_root, button.y_root,
                       &target, &client, &routedCapture))
        return;
    std::intptr_t flags = mouseKeyFlags(button.state);
    if (button.button == Button4 || button.button == Button5) {
        if (!press)
            return;
        const int delta = button.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
        const std::intptr_t wParam =
            static_cast<std::intptr_t>((static_cast<std::uint32_t>(delta) & 0xFFFFu) << 16) | flags;
        postInput(queued(topLevelOf(target), WM_MOUSEWHEEL, wParam,
                         makePointParam(button.x_root, button.y_root), button.x_root, button.y_root));
        return;
    }
    const std::intptr_t flag = buttonFlag(button.button);
    if (flag == 0)
        return;
    // X reports the state before the event; the messages carry the state after.
    flags = press ? flags | flag : flags & ~flag;
    std::uint32_t number = 0;
    switch (button.button) {
        case Button1:
            number = press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            break;
        case Button2:
            number = press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            break;
        default:
            number = press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            break;
    }
    QueuedMessage q =
        queued(target, number, flags, makePointParam(client.x, client.y), button.x_root, button.y_root);
    q.pointer = true;
    q.routedCapture = routedCapture;
    q.routedByGrab = routedCapture != 0 || (button.state & kAnyButtonMask) != 0;
    postInput(q);
}

void translateMotion(XMotionEvent& motion)
{
    notePointerPosition(motion.x_root, motion.y_root);
    WindowHandle target = 0, routedCapture = 0;
    Point client;
    if (!pointerTarget(motion.serial, motion.window, motion.x, motion.y, motion.x_root, motion.y_root,
                       &target, &client, &routedCapture))
        return;
    QueuedMessage q = queued(target, WM_MOUSEMOVE, mouseKeyFlags(motion.state),
                             makePointParam(client.x, client.y), motion.x_root, motion.y_root);
    q.pointer = true;
    q.routedCapture = routedCapture;
    q.routedByGrab = routedCapture != 0 || (motion.state & kAnyButtonMask) != 0;
    postInput(q);
}

// The deepest of our windows at a screen point, as the server hit-tests it
// (window shapes included).
WindowHandle windowAtScreenPoint(DisplayState& state, Point point)
{
    ::Window current = state.root;
    WindowHandle found = 0;
    for (int depth = 0; depth < 64; ++depth) {
        int x = 0, y = 0;
        ::Window child = None;
        if (!XTranslateCoordinates(state.display, state.root, current, point.x, point.y, &x, &y, &child) ||
            child == None)
            break;
        current = child;
        if (const WindowHandle ours = windowFromNative(child))
            found = ours;
    }
    return found;
}

void translateConfigure(XConfigureEvent& configure)
{
    const WindowHandle window = windowFromNative(configure.window);
    WindowEntry* entry = findWindow(window);
    if (entry == nullptr || (entry->style & WS_CHILD) != 0)
        return;
    if (configure.width == entry->width && configure.height == entry->height)
        return;
    entry->width = configure.width;
    entry->height = configure.height;
    postInput(queued(window, WM_SIZE, 0, makePointParam(configure.width, configure.height), 0, 0));
}

}  // namespace

bool routePointerMessage(QueuedMessage& message)
{
    const WindowHandle capture = captureWindow();
    DisplayState* state = openedDisplayState();
    if (!message.pointer || state == nullptr)
        return true;
    if (capture == message.routedCapture && (capture != 0 || !message.routedByGrab))
        return true;
    const WindowHandle target = capture != 0 ? capture : windowAtScreenPoint(*state, message.message.point);
    Point origin;
    if (target == 0 || !clientToScreen(target, &origin))
        return false;
    message.message.window = target;
    message.message.lParam =
        makePointParam(message.message.point.x - origin.x, message.message.point.y - origin.y);
    message.routedCapture = capture;
    message.routedByGrab = false;
    return true;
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
            const Rect area{event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                            event.xexpose.y + event.xexpose.height};
            invalidateRect(windowFromNative(event.xexpose.window), &area, true);
            break;
        }
        case ConfigureNotify:
            translateConfigure(event.xconfigure);
            break;
        case ClientMessage:
            if (event.xclient.message_type == state.atoms.wmProtocols && event.xclient.format == 32 &&
                static_cast<Atom>(event.xclient.data.l[0]) == state.atoms.wmDeleteWindow) {
                const WindowHandle window = windowFromNative(event.xclient.window);
                if (window != 0)
                    postInput(queued(window, WM_CLOSE, 0, 0, 0, 0));
            }
            break;
        default:
            keyboardEvent(state, event);
            break;
    }
}

}  // namespace platform::x11
