// The page's events as the queue takes them, and the waits that yield to the browser: the
// program's loop runs on, and where it would block, ASYNCIFY suspends it until the browser has
// drawn the next frame or delivered the next event.
#include <emscripten.h>

#include <utility>

#include "platform/web/web_platform.h"

namespace platform::web {
namespace {

// clang-format off
EM_ASYNC_JS(void, waitForWakeUp, (), {
    await new Promise(resolve => { Module.lumoraWakeUp = resolve; });
});

EM_ASYNC_JS(void, waitForNextFrame, (), {
    await new Promise(resolve => requestAnimationFrame(() => resolve()));
});

EM_JS(void, wakeUpWaiter, (), {
    const resolve = Module.lumoraWakeUp;
    Module.lumoraWakeUp = null;
    if (resolve)
        resolve();
});
// clang-format on

}  // namespace

void post(std::function<void()> event)
{
    state().pending.push_back(std::move(event));
    wakeUpWaiter();
}

void pumpEvents()
{
    // Events a handler posts wait for the next look, as new native events would.
    std::deque<std::function<void()>> waiting;
    waiting.swap(state().pending);
    for (auto& event : waiting) event();
}

bool waitForEvents()
{
    if (state().pending.empty())
        waitForWakeUp();
    return true;
}

void waitForPageEvent()
{
    waitForWakeUp();
}

void waitForAnimationFrame()
{
    waitForNextFrame();
}

void wake()
{
    wakeUpWaiter();
}

core::PointerEvent pointerEvent(core::PointerAction action)
{
    const State& s = state();
    core::PointerEvent event;
    event.action = action;
    event.screen = s.pointer;
    event.routedCapture = s.grab;
    event.leftHeld = s.leftHeld;
    event.middleHeld = s.middleHeld;
    event.rightHeld = s.rightHeld;
    event.eventWindow = s.grab != 0 ? s.grab : s.buttonWindow != 0 ? s.buttonWindow : hitTest(s.pointer);
    if (const WindowEntry* window = core::findWindow(event.eventWindow);
        window != nullptr && canvasOf(*window)) {
        const Point origin = originOf(*window);
        event.client = Point{s.pointer.x - origin.x, s.pointer.y - origin.y};
    } else {
        event.eventWindow = 0;
    }
    return event;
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

bool movePointer(std::int32_t, std::int32_t)
{
    core::noteFailure("a web page cannot move the pointer");
    return false;
}

WindowHandle foregroundWindow()
{
    return state().focused ? state().topLevel : 0;
}

}  // namespace platform::web
