// Pointer capture and routing, the pointer position and the active window.
// Pointer messages go to the window that has the capture when they are
// taken, or else to the window under the pointer.
#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/core/core_state.h"
#include "platform/input.h"
#include "platform/messages.h"

namespace platform::core {

WindowHandle captureWindow()
{
    return state().capture;
}

void forgetCapture(WindowHandle window)
{
    if (state().capture == window && window != 0)
        releaseCapture();
}

Point lastPointerPosition()
{
    return state().lastPointer;
}

void notePointerPosition(std::int32_t x, std::int32_t y)
{
    state().lastPointer = Point{x, y};
}

namespace {

// By MouseButton: its flag and the messages of its press and release.
struct ButtonMessages {
    std::intptr_t flag;
    std::uint32_t down;
    std::uint32_t up;
};
constexpr ButtonMessages kButtonMessages[] = {
    {MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP},
    {MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP},
    {MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP},
};

const ButtonMessages& messagesOf(MouseButton button)
{
    return kButtonMessages[static_cast<std::size_t>(button)];
}

}  // namespace

void postPointerEvent(const PointerEvent& event)
{
    notePointerPosition(event.screen.x, event.screen.y);
    const std::intptr_t held = (event.leftHeld ? MK_LBUTTON : 0) | (event.middleHeld ? MK_MBUTTON : 0) |
                               (event.rightHeld ? MK_RBUTTON : 0);
    // The messages carry the buttons held after the event.
    std::intptr_t wParam = held;
    std::uint32_t message = WM_MOUSEMOVE;
    switch (event.action) {
        case PointerAction::Move:
            break;
        case PointerAction::Press:
            wParam |= messagesOf(event.button).flag;
            message = messagesOf(event.button).down;
            break;
        case PointerAction::Release:
            wParam &= ~messagesOf(event.button).flag;
            message = messagesOf(event.button).up;
            break;
        case PointerAction::Wheel:
            wParam |=
                static_cast<std::intptr_t>((static_cast<std::uint32_t>(event.wheelDelta) & 0xFFFFu) << 16);
            message = WM_MOUSEWHEEL;
            break;
    }
    if (event.shiftHeld)
        wParam |= MK_SHIFT;
    if (event.controlHeld)
        wParam |= MK_CONTROL;

    // The capture holder the window system routed the event under takes everything.
    WindowHandle target = event.eventWindow;
    Point client = event.client;
    const WindowHandle capture = event.routedCapture;
    if (capture != 0 && findWindow(capture) != nullptr && capture != event.eventWindow) {
        Point origin;
        if (!clientToScreen(capture, &origin))
            return;
        target = capture;
        client = Point{event.screen.x - origin.x, event.screen.y - origin.y};
    }
    if (target == 0)
        return;
    QueuedMessage q;
    q.message = stampedMessage(target, message, wParam, makePointParam(client.x, client.y));
    q.message.point = event.screen;
    if (message == WM_MOUSEWHEEL) {
        // The wheel goes to the top-level window, with screen coordinates.
        q.message.window = topLevelOf(target);
        q.message.lParam = makePointParam(event.screen.x, event.screen.y);
        postInput(q);
        return;
    }
    q.pointer = true;
    q.routedCapture = capture;
    // While a button is held the window system sends the pointer to the window it was pressed in.
    q.routedByGrab = capture != 0 || held != 0;
    postInput(q);
}

bool routePointerMessage(QueuedMessage& message)
{
    const WindowHandle capture = captureWindow();
    if (!message.pointer || !backend().isOpen())
        return true;
    if (capture == message.routedCapture && (capture != 0 || !message.routedByGrab))
        return true;
    const WindowHandle target = capture != 0 ? capture : backend().windowAt(message.message.point);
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

}  // namespace platform::core

namespace platform {

using core::backend;

WindowHandle setCapture(WindowHandle window)
{
    core::WindowEntry* entry = core::findWindow(window);
    const WindowHandle previous = core::state().capture;
    if (entry == nullptr || entry->nativeLost || !backend().isOpen())
        return previous;
    // Synchronous, as the capture is: input that comes after this call goes
    // to the capturing window.
    backend().grabPointer(*entry);
    core::state().capture = window;
    return previous;
}

bool releaseCapture()
{
    if (core::state().capture != 0 && backend().isOpen())
        backend().ungrabPointer();
    core::state().capture = 0;
    return true;
}

WindowHandle getCapture()
{
    return core::state().capture;
}

bool getCursorPos(Point* point)
{
    if (point == nullptr || !backend().open())
        return false;
    return backend().cursorPos(point);
}

bool setCursorPos(std::int32_t x, std::int32_t y)
{
    if (!backend().open() || !backend().setCursorPos(x, y))
        return false;
    core::notePointerPosition(x, y);
    return true;
}

WindowHandle getForegroundWindow()
{
    if (!backend().isOpen())
        return 0;
    return core::topLevelOf(backend().foregroundWindow());
}

}  // namespace platform
