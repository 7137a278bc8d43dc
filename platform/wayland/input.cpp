// The seat's pointer and keyboard handed to the core, the event loop and the
// key repeat. Wayland grabs the pointer on its own while a button is held (the
// implicit grab); a capture beyond that is the core's routing, since a client
// cannot grab the pointer. The keyboard repeats in the client, at the rate and
// after the delay the compositor gives.
#include <linux/input-event-codes.h>
#include <poll.h>
#include <xkbcommon/xkbcommon.h>

#include <cerrno>
#include <chrono>

#include "platform/messages.h"
#include "platform/wayland/wayland_platform.h"
#include "platform/wayland/wayland_state.h"

namespace platform::wayland {
namespace {

using Clock = std::chrono::steady_clock;

// Adds the window's screen origin: client (10, 20) in a window at (100, 50) gives (110, 70). A
// window that is no longer known gives the client point back unchanged.
Point screenPoint(WindowHandle window, Point client)
{
    const WindowEntry* entry = findWindow(window);
    if (entry == nullptr)
        return client;
    const Point origin = screenOrigin(*entry);
    return Point{origin.x + client.x, origin.y + client.y};
}

// An event of the pointer in the window it is in, with what is held before it.
core::PointerEvent pointerEvent(core::PointerAction action)
{
    PointerState& pointer = state().pointer;
    core::PointerEvent event;
    event.action = action;
    event.eventWindow = pointer.window;
    event.client = pointer.client;
    event.screen = screenPoint(pointer.window, pointer.client);
    // No client can grab the pointer: the core's capture is what the event goes to.
    event.routedCapture = core::captureWindow();
    event.leftHeld = pointer.leftHeld;
    event.middleHeld = pointer.middleHeld;
    event.rightHeld = pointer.rightHeld;
    event.shiftHeld = shiftDown();
    event.controlHeld = controlDown();
    return event;
}

// Wayland's fixed-point numbers carry 8 fraction bits, which are dropped here: 2688 is 10.5 and
// becomes 10.
Point clientPoint(wl_fixed_t x, wl_fixed_t y)
{
    return Point{wl_fixed_to_int(x), wl_fixed_to_int(y)};
}

void pointerEnter(void*, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y)
{
    PointerState& pointer = state().pointer;
    const Surface* ours = surface != nullptr ? surfaceFromWayland(surface) : nullptr;
    pointer.window = ours != nullptr ? ours->handle : 0;
    pointer.client = clientPoint(x, y);
    pointer.enterSerial = serial;
    // The title bars' surfaces are libdecor's, which gives them its own cursors.
    if (pointer.window == 0)
        return;
    if (DisplayState* s = openedDisplayState())
        applyCursor(*s, serial, findWindow(pointer.window));
    core::postPointerEvent(pointerEvent(core::PointerAction::Move));
}

void pointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*)
{
    state().pointer.window = 0;
    stopCursorAnimation();
}

void pointerMotion(void*, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y)
{
    PointerState& pointer = state().pointer;
    pointer.client = clientPoint(x, y);
    if (pointer.window != 0)
        core::postPointerEvent(pointerEvent(core::PointerAction::Move));
}

void pointerButton(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                   std::uint32_t state)
{
    PointerState& pointer = wayland::state().pointer;
    bool* held = nullptr;
    core::MouseButton which = core::MouseButton::Left;
    switch (button) {
        case BTN_LEFT:
            held = &pointer.leftHeld;
            break;
        case BTN_RIGHT:
            held = &pointer.rightHeld, which = core::MouseButton::Right;
            break;
        case BTN_MIDDLE:
            held = &pointer.middleHeld, which = core::MouseButton::Middle;
            break;
        default:
            return;
    }
    const bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
    core::PointerEvent event =
        pointerEvent(pressed ? core::PointerAction::Press : core::PointerAction::Release);
    event.button = which;
    *held = pressed;
    if (pointer.window != 0)
        core::postPointerEvent(event);
}

void pointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value)
{
    PointerState& pointer = state().pointer;
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL || value == 0 || pointer.window == 0)
        return;
    core::PointerEvent event = pointerEvent(core::PointerAction::Wheel);
    // Wayland counts down the page as positive, the wheel message away from the user.
    event.wheelDelta = value > 0 ? -WHEEL_DELTA : WHEEL_DELTA;
    core::postPointerEvent(event);
}

// These handlers are empty but must exist, since libwayland aborts the program when an event
// arrives for a null listener entry.
void pointerFrame(void*, wl_pointer*) {}
void pointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
void pointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void pointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
void pointerAxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

// libwayland keeps the address of the listener rather than a copy, so it has to outlive the
// pointer object.
const wl_pointer_listener kPointerListener = {
    .enter = pointerEnter,
    .leave = pointerLeave,
    .motion = pointerMotion,
    .button = pointerButton,
    .axis = pointerAxis,
    .frame = pointerFrame,
    .axis_source = pointerAxisSource,
    .axis_stop = pointerAxisStop,
    .axis_discrete = pointerAxisDiscrete,
    .axis_value120 = pointerAxisValue120,
};

// Keyboard events may name a child's surface, while focus is kept per top-level window. Gives 0
// for no surface or one that is not ours.
WindowHandle topLevelOfSurface(wl_surface* surface)
{
    const Surface* ours = surface != nullptr ? surfaceFromWayland(surface) : nullptr;
    return ours != nullptr ? core::topLevelOf(ours->handle) : 0;
}

void stopRepeat()
{
    state().keyboard.repeating = false;
}

// The compositor takes the keyboard away and gives it back around every keymap it sends (each
// layout switch): a leave and an enter of the same window in one burst of events is no change of
// focus. The core hears of the focus where it differs from what it was told, before the next
// key (so the order of keys and focus holds) and at the end of each burst.
void tellFocus()
{
    KeyboardState& keyboard = state().keyboard;
    if (keyboard.toldFocus == keyboard.focus)
        return;
    if (keyboard.toldFocus != 0)
        core::nativeFocusChanged(keyboard.toldFocus, false);
    keyboard.toldFocus = keyboard.focus;
    if (keyboard.focus != 0)
        core::nativeFocusChanged(keyboard.focus, true);
}

void translateKey(std::uint32_t key, bool pressed)
{
    KeyboardState& keyboard = state().keyboard;
    tellFocus();
    if (keyboard.focus == 0)
        return;
    const KeyLookup lookup = lookUpKey(key, pressed);
    core::KeyEvent event;
    event.window = keyboard.focus;
    event.virtualKey = lookup.virtualKey;
    event.scanCode = static_cast<std::uint8_t>(key & 0xFF);
    event.extended = lookup.extended;
    event.down = pressed;
    event.altHeld = altDown();
    event.controlHeld = controlDown();
    event.character = lookup.character;
    event.screen = core::lastPointerPosition();
    core::postKey(event);
    if (pressed && lookup.repeats && keyboard.rate > 0) {
        keyboard.repeatKey = key;
        keyboard.repeating = true;
        keyboard.nextRepeat = Clock::now() + std::chrono::milliseconds(keyboard.delay);
    } else if (!pressed && keyboard.repeating && keyboard.repeatKey == key) {
        stopRepeat();
    }
}

void keyboardKeymap(void*, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size)
{
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
        keymapArrived(fd, size);
    else
        close(fd);
}

void keyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*)
{
    const WindowHandle window = topLevelOfSurface(surface);
    state().keyboard.focus = window;
}

void keyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface* surface)
{
    KeyboardState& keyboard = state().keyboard;
    // A virtual keyboard that goes sends its leave, and a surface just destroyed comes as none.
    const WindowHandle window = topLevelOfSurface(surface);
    if (keyboard.focus == 0 || (window != 0 && window != keyboard.focus))
        return;
    stopRepeat();
    keyboard.focus = 0;
}

void keyboardKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state)
{
    translateKey(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}

void keyboardModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                       std::uint32_t locked, std::uint32_t group)
{
    updateModifiers(depressed, latched, locked, group);
}

void keyboardRepeatInfo(void*, wl_keyboard*, std::int32_t rate, std::int32_t delay)
{
    KeyboardState& keyboard = state().keyboard;
    keyboard.rate = rate > 0 ? rate : 0;
    keyboard.delay = delay > 0 ? delay : 0;
    if (keyboard.rate == 0)
        stopRepeat();
}

const wl_keyboard_listener kKeyboardListener = {
    .keymap = keyboardKeymap,
    .enter = keyboardEnter,
    .leave = keyboardLeave,
    .key = keyboardKey,
    .modifiers = keyboardModifiers,
    .repeat_info = keyboardRepeatInfo,
};

void releasePointer(DisplayState& s)
{
    PointerState& pointer = state().pointer;
    if (s.pointer == nullptr)
        return;
    releasePointerDevice(s.pointer);
    s.pointer = nullptr;
    pointer.window = 0;
    pointer.leftHeld = pointer.middleHeld = pointer.rightHeld = false;
}

// The keymap came with this keyboard and goes with it; a new keyboard sends its own. The focus is
// left alone, and releaseSeatDevices() clears it.
void releaseKeyboard(DisplayState& s)
{
    if (s.keyboard == nullptr)
        return;
    releaseKeyboardDevice(s.keyboard);
    s.keyboard = nullptr;
    stopRepeat();
    freeKeymap();
}

}  // namespace

void dispatchEvents(DisplayState& s, int timeoutMs)
{
    while (wl_display_prepare_read(s.display) != 0) {
        if (wl_display_dispatch_pending(s.display) < 0)
            checkConnection(s.display);
    }
    if (wl_display_flush(s.display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(s.display);
        checkConnection(s.display);
    }
    pollfd descriptor{wl_display_get_fd(s.display), POLLIN, 0};
    if (poll(&descriptor, 1, timeoutMs) > 0) {
        if (wl_display_read_events(s.display) < 0)
            checkConnection(s.display);
    } else {
        wl_display_cancel_read(s.display);
    }
    if (wl_display_dispatch_pending(s.display) < 0)
        checkConnection(s.display);
    applyArrivedKeymap();
    tellFocus();
}

// The release request tells the compositor that the object is gone, but older protocol versions do
// not have it and would treat it as an error. There only the local proxy is destroyed.
void releasePointerDevice(wl_pointer* pointer)
{
    if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(pointer);
    else
        wl_pointer_destroy(pointer);
}

void releaseKeyboardDevice(wl_keyboard* keyboard)
{
    if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(keyboard);
    else
        wl_keyboard_destroy(keyboard);
}

// The compositor sends the full set of capabilities at every change, so a device already held is
// kept and one missing from the set is released.
void seatCapabilitiesChanged(DisplayState& s, std::uint32_t capabilities)
{
    const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (hasPointer && s.pointer == nullptr) {
        s.pointer = wl_seat_get_pointer(s.seat);
        // Added before anything else is dispatched, because events for an object without a
        // listener are lost.
        wl_pointer_add_listener(s.pointer, &kPointerListener, nullptr);
    } else if (!hasPointer) {
        releasePointer(s);
    }
    if (hasKeyboard && s.keyboard == nullptr) {
        s.keyboard = wl_seat_get_keyboard(s.seat);
        // The keymap is among the first events a new keyboard sends, so the listener has to be in
        // place before the next dispatch.
        wl_keyboard_add_listener(s.keyboard, &kKeyboardListener, nullptr);
    } else if (!hasKeyboard) {
        releaseKeyboard(s);
    }
}

void releaseSeatDevices(DisplayState& s)
{
    KeyboardState& keyboard = state().keyboard;
    releasePointer(s);
    releaseKeyboard(s);
    keyboard.focus = 0;
    keyboard.toldFocus = 0;
}

void forgetInputSurface(const Surface& surface)
{
    PointerState& pointer = state().pointer;
    KeyboardState& keyboard = state().keyboard;
    if (pointer.window == surface.handle)
        pointer.window = 0;
    if (keyboard.toldFocus == surface.handle)
        keyboard.toldFocus = 0;
    if (keyboard.focus == surface.handle) {
        keyboard.focus = 0;
        stopRepeat();
    }
}

int nextRepeatDelay()
{
    KeyboardState& keyboard = state().keyboard;
    if (!keyboard.repeating || keyboard.focus == 0)
        return -1;
    const auto wait =
        std::chrono::duration_cast<std::chrono::milliseconds>(keyboard.nextRepeat - Clock::now());
    return wait.count() > 0 ? static_cast<int>(wait.count()) : 0;
}

void fireKeyRepeats()
{
    KeyboardState& keyboard = state().keyboard;
    if (!keyboard.repeating || keyboard.focus == 0 || keyboard.rate <= 0)
        return;
    const auto interval = std::chrono::microseconds(1000000 / keyboard.rate);
    const Clock::time_point now = Clock::now();
    // A program that stopped pumping gets one repeat, not the backlog.
    if (keyboard.nextRepeat > now)
        return;
    const std::uint32_t key = keyboard.repeatKey;
    translateKey(key, true);
    keyboard.repeatKey = key;
    keyboard.repeating = true;
    keyboard.nextRepeat = now + interval;
}

void pumpEvents()
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    dispatchEvents(*s, 0);
    fireKeyRepeats();
    advanceCursorAnimation();
}

bool waitForEvents()
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return false;
    while (wl_display_prepare_read(s->display) != 0) {
        if (wl_display_dispatch_pending(s->display) < 0)
            checkConnection(s->display);
    }
    wl_display_flush(s->display);
    pollfd descriptor{wl_display_get_fd(s->display), POLLIN, 0};
    const int repeat = nextRepeatDelay();
    const int frame = nextCursorFrameDelay();
    const int ready = poll(&descriptor, 1, repeat < 0 || (frame >= 0 && frame < repeat) ? frame : repeat);
    if (ready > 0) {
        if (wl_display_read_events(s->display) < 0)
            checkConnection(s->display);
    } else {
        wl_display_cancel_read(s->display);
    }
    return ready >= 0 || errno == EINTR;
}

void grabPointer(const WindowEntry&)
{
    // No client can grab the pointer: the core routes to the capture holder
    // whatever the compositor sends us, and while a button is held the
    // compositor keeps sending it to the window it was pressed in.
}

void ungrabPointer() {}

bool cursorPos(Point* point)
{
    PointerState& pointer = state().pointer;
    // Wayland tells only where the pointer was last seen over our windows.
    *point = pointer.window != 0 ? screenPoint(pointer.window, pointer.client) : core::lastPointerPosition();
    return true;
}

bool warpPointer(std::int32_t, std::int32_t)
{
    noteFailure("Wayland lets no client move the pointer");
    return false;
}

WindowHandle foregroundWindow()
{
    KeyboardState& keyboard = state().keyboard;
    return keyboard.focus;
}

}  // namespace platform::wayland
