// The page's DOM events handed to the core as a window system's native facts: keys by
// KeyboardEvent.code and .key (dom_key_codes.h), the pointer over the canvas in CSS pixels,
// kept on the canvas while a button is held (pointer capture, as a desktop grabs the pointer
// for the window a button went down in), the page's focus as the window's, and full screen.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/messages.h"
#include "platform/web/dom_key_codes.h"
#include "platform/web/web_platform.h"

namespace platform::web {
namespace {

// clang-format off
EM_JS(double, elementLeft, (const char* id), {
    const element = document.getElementById(UTF8ToString(id));
    return element ? element.getBoundingClientRect().left : 0;
});

EM_JS(double, elementTop, (const char* id), {
    const element = document.getElementById(UTF8ToString(id));
    return element ? element.getBoundingClientRect().top : 0;
});

// A right drag needs no context menu, and a drag that leaves the canvas stays the canvas's.
EM_JS(void, keepPointerOnCanvas, (), {
    const canvas = document.getElementById('canvas');
    canvas.addEventListener('contextmenu', event => event.preventDefault());
    canvas.addEventListener('pointerdown', event => {
        try {
            canvas.setPointerCapture(event.pointerId);
        } catch (e) {
        }
    });
});

EM_JS(bool, pageHasFocus, (), {
    return document.hasFocus();
});
// clang-format on

constexpr const char* kCanvas = "#canvas";

void noteFocus(bool gained)
{
    State& s = state();
    const bool changed = s.focused != gained;
    s.focused = gained;
    if (s.topLevel == 0 || (gained && !changed))
        return;
    post([window = s.topLevel, gained, changed] {
        // The keys held when the page lost the focus are never released here.
        if (!gained)
            core::forgetKeysDown();
        if (changed)
            core::nativeFocusChanged(window, gained);
    });
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void*)
{
    State& s = state();
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (s.boxKeys) {
        if (down)
            s.boxKeys(event->key, event->shiftKey);
        return true;
    }
    if (s.topLevel == 0)
        return false;
    // A page that hears keys has the focus, whatever it said when it was loaded.
    if (!s.focused)
        noteFocus(true);
    const DomKeyCode code = keyCodeOf(event->code, event->key);
    if (code.virtualKey == 0)
        return false;
    core::KeyEvent key;
    key.window = s.topLevel;
    key.virtualKey = code.virtualKey;
    key.extended = code.extended;
    key.down = down;
    key.altHeld = event->altKey;
    key.controlHeld = event->ctrlKey;
    key.character = down ? characterOfKey(event->key, event->ctrlKey, event->altKey) : 0;
    key.screen = s.pointer;
    post([key] { core::postKey(key); });
    return !browserKeepsKey(event->code);
}

void notePointer(const EmscriptenMouseEvent& event)
{
    const Point origin = elementOrigin("canvas");
    state().pointer = Point{origin.x + static_cast<std::int32_t>(event.targetX),
                            origin.y + static_cast<std::int32_t>(event.targetY)};
}

void postPointer(core::PointerEvent event, bool shift, bool control)
{
    event.shiftHeld = shift;
    event.controlHeld = control;
    post([event] {
        core::postPointerEvent(event);
        if (event.action == core::PointerAction::Move)
            showCursorOf(event.eventWindow);
    });
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*)
{
    State& s = state();
    if (s.topLevel == 0)
        return false;
    notePointer(*event);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        postPointer(pointerEvent(core::PointerAction::Move), event->shiftKey, event->ctrlKey);
        return true;
    }
    core::MouseButton button = core::MouseButton::Left;
    bool* held = &s.leftHeld;
    if (event->button == 1) {
        button = core::MouseButton::Middle;
        held = &s.middleHeld;
    } else if (event->button == 2) {
        button = core::MouseButton::Right;
        held = &s.rightHeld;
    } else if (event->button != 0) {
        return false;
    }
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (*held == down)
        return true;
    // Routed as the buttons were before the event.
    core::PointerEvent pointer =
        pointerEvent(down ? core::PointerAction::Press : core::PointerAction::Release);
    pointer.button = button;
    const bool anyHeld = s.leftHeld || s.middleHeld || s.rightHeld;
    if (down && !anyHeld)
        s.buttonWindow = pointer.eventWindow;
    *held = down;
    if (!s.leftHeld && !s.middleHeld && !s.rightHeld)
        s.buttonWindow = 0;
    postPointer(pointer, event->shiftKey, event->ctrlKey);
    return true;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* event, void*)
{
    if (state().topLevel == 0)
        return false;
    notePointer(event->mouse);
    // A notch is WHEEL_DELTA away from the user; pages count pixels or lines towards them.
    const double lines = event->deltaMode == DOM_DELTA_PIXEL  ? event->deltaY / 100.0
                         : event->deltaMode == DOM_DELTA_LINE ? event->deltaY / 3.0
                                                              : event->deltaY;
    core::PointerEvent pointer = pointerEvent(core::PointerAction::Wheel);
    pointer.wheelDelta = -static_cast<int>(lines * WHEEL_DELTA);
    if (pointer.wheelDelta == 0)
        return true;
    postPointer(pointer, event->mouse.shiftKey, event->mouse.ctrlKey);
    return true;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void*)
{
    noteFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return false;
}

EM_BOOL onFullScreen(int, const EmscriptenFullscreenChangeEvent* event, void*)
{
    fullScreenChanged(event->isFullscreen);
    return false;
}

}  // namespace

double devicePixelRatio()
{
    const double ratio = emscripten_get_device_pixel_ratio();
    return ratio > 0 ? ratio : 1.0;
}

Point elementOrigin(const std::string& elementId)
{
    return Point{static_cast<std::int32_t>(elementLeft(elementId.c_str())),
                 static_cast<std::int32_t>(elementTop(elementId.c_str()))};
}

void listenToPage()
{
    static bool listening = false;
    if (listening)
        return;
    listening = true;
    state().focused = pageHasFocus();
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, true, onKey);
    emscripten_set_keyup_callback(window, nullptr, true, onKey);
    emscripten_set_focus_callback(window, nullptr, true, onFocus);
    emscripten_set_blur_callback(window, nullptr, true, onFocus);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, onFullScreen);
}

void listenToCanvas()
{
    static bool listening = false;
    if (listening)
        return;
    listening = true;
    keepPointerOnCanvas();
    emscripten_set_mousedown_callback(kCanvas, nullptr, true, onMouse);
    emscripten_set_mouseup_callback(kCanvas, nullptr, true, onMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, true, onMouse);
    emscripten_set_wheel_callback(kCanvas, nullptr, true, onWheel);
}

}  // namespace platform::web
