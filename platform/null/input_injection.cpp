// Input injected into the backend without a display: each event waits as a
// closure until the queue next looks, as native events wait on a connection;
// pointer events are routed when injected, as a window system routes them.
#include <deque>
#include <functional>
#include <utility>

#include "platform/core/core.h"
#include "platform/messages.h"
#include "platform/null/null_state.h"

namespace platform::null {
namespace {

core::PointerEvent pointerEvent(core::PointerAction action)
{
    core::PointerEvent event;
    event.action = action;
    event.screen = state().pointer;
    event.routedCapture = state().grab;
    event.leftHeld = (state().buttons & MK_LBUTTON) != 0;
    event.middleHeld = (state().buttons & MK_MBUTTON) != 0;
    event.rightHeld = (state().buttons & MK_RBUTTON) != 0;
    event.eventWindow = state().grab != 0           ? state().grab
                        : state().buttonWindow != 0 ? state().buttonWindow
                                                    : hitTest(state().pointer);
    if (const NativeRecord* window = recordOf(event.eventWindow)) {
        const Point origin = originOf(*window);
        event.client = Point{state().pointer.x - origin.x, state().pointer.y - origin.y};
    } else {
        event.eventWindow = 0;
    }
    return event;
}

}  // namespace

void post(std::function<void()> event)
{
    state().pending.push_back(std::move(event));
}

// The focus moves as a window manager moves it; the windows hear of it with the other input.
void moveFocus(WindowHandle window)
{
    if (window == state().focus)
        return;
    if (state().focus != 0)
        post([lost = state().focus] { core::nativeFocusChanged(lost, false); });
    state().focus = window;
    if (window != 0)
        post([window] { core::nativeFocusChanged(window, true); });
}

void pumpEvents()
{
    // Events a handler injects wait for the next look, as new native events would.
    std::deque<std::function<void()>> waiting;
    waiting.swap(state().pending);
    for (auto& event : waiting) event();
}

bool waitForEvents()
{
    // Nothing arrives while the only thread waits.
    return false;
}

void grabPointer(const WindowEntry& window)
{
    state().grab = window.handle;
}

void ungrabPointer()
{
    state().grab = 0;
}

bool cursorPos(Point* point)
{
    *point = state().pointer;
    return true;
}

bool movePointer(std::int32_t x, std::int32_t y)
{
    state().pointer = Point{x, y};
    return true;
}

WindowHandle foregroundWindow()
{
    return state().focus;
}

void injectKey(std::uint8_t virtualKey, bool down, std::uint32_t character, bool alt)
{
    // Keys go to the focus; without one the window system has nobody to tell.
    if (state().focus == 0 || virtualKey == 0)
        return;
    core::KeyEvent key;
    key.window = state().focus;
    key.virtualKey = virtualKey;
    key.down = down;
    key.altHeld = alt;
    key.character = down ? character : 0;
    key.screen = state().pointer;
    post([key] { core::postKey(key); });
}

void injectPointerMove(std::int32_t x, std::int32_t y)
{
    state().pointer = Point{x, y};
    const core::PointerEvent event = pointerEvent(core::PointerAction::Move);
    post([event] { core::postPointerEvent(event); });
}

void injectButton(Button button, bool down)
{
    std::intptr_t flag = MK_LBUTTON;
    core::MouseButton which = core::MouseButton::Left;
    if (button == Button::Right) {
        flag = MK_RBUTTON;
        which = core::MouseButton::Right;
    } else if (button == Button::Middle) {
        flag = MK_MBUTTON;
        which = core::MouseButton::Middle;
    }
    // Routed as the buttons were before the event.
    core::PointerEvent event = pointerEvent(down ? core::PointerAction::Press : core::PointerAction::Release);
    event.button = which;
    if (down && state().buttons == 0)
        state().buttonWindow = event.eventWindow;
    state().buttons = down ? state().buttons | flag : state().buttons & ~flag;
    if (state().buttons == 0)
        state().buttonWindow = 0;
    post([event] { core::postPointerEvent(event); });
}

void injectWheel(int delta)
{
    core::PointerEvent event = pointerEvent(core::PointerAction::Wheel);
    event.wheelDelta = delta;
    post([event] { core::postPointerEvent(event); });
}

void injectFocus(WindowHandle window)
{
    moveFocus(window);
}

void injectClose(WindowHandle window)
{
    post([window] { core::nativeCloseRequested(window); });
}

void injectDestroy(WindowHandle window)
{
    WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr || entry->nativeLost)
        return;
    // The native windows go at once, as on a server; the program hears of it later.
    std::vector<NativeWindow> gone{entry->native};
    for (std::size_t i = 0; i < gone.size(); ++i)
        for (const auto& item : state().windows)
            if (item.second.parent == gone[i])
                gone.push_back(item.first);
    for (NativeWindow native : gone) {
        auto it = state().windows.find(native);
        if (it != state().windows.end() && state().focus == it->second.handle)
            state().focus = 0;
        state().windows.erase(native);
    }
    post([window] { core::nativeDestroyed(window); });
}

void injectExpose(WindowHandle window, const Rect& area)
{
    post([window, area] { core::nativeExposed(window, area); });
}

void injectResize(WindowHandle window, std::int32_t width, std::int32_t height)
{
    if (NativeRecord* native = recordOf(window)) {
        native->record.width = width;
        native->record.height = height;
    }
    post([window, width, height] { core::nativeResized(window, width, height); });
}

std::size_t pendingEvents()
{
    return state().pending.size();
}

}  // namespace platform::null
