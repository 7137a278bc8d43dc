// Everything the Wayland backend keeps between calls, in one object: the
// connection, our surfaces, the EGL configurations, the pointer and the keyboard
// as the compositor last described them, the keymap and the cursor surface. Each
// file of platform/wayland/ keeps its part of it here. Only a connection that
// failed as it opened is closed (display.cpp): it frees what it made, then resets
// the state; nothing else ends the state before the process ends.
#pragma once

#include <EGL/egl.h>
#include <wayland-client.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/pixel_format_cost.h"
#include "platform/wayland/wayland_platform.h"
#include "platform/xkb/key_codes.h"

namespace platform::wayland {

// Where the pointer is, as the compositor said last (input.cpp).
struct PointerState {
    WindowHandle window = 0;  // the window the pointer is in (0: none of ours)
    Point client;
    std::uint32_t enterSerial = 0;
    bool leftHeld = false;
    bool middleHeld = false;
    bool rightHeld = false;
};

// The keyboard's focus and the key repeat (input.cpp).
struct KeyboardState {
    WindowHandle focus = 0;      // the top-level window with the keyboard focus, as the compositor said last
    WindowHandle toldFocus = 0;  // as the core was last told
    std::int32_t rate = 25;      // repeats per second, 0: none
    std::int32_t delay = 600;
    // The key that repeats, and when it next does.
    std::uint32_t repeatKey = 0;
    bool repeating = false;
    std::chrono::steady_clock::time_point nextRepeat;
};

// The newest keymap not compiled yet (fd -1: none), and the modifier state sent after it
// (keyboard.cpp).
struct ArrivedKeymap {
    int fd = -1;
    std::uint32_t size = 0;
    bool modifiers = false;
    std::uint32_t depressed = 0;
    std::uint32_t latched = 0;
    std::uint32_t locked = 0;
    std::uint32_t group = 0;
};

// A native cursor's frames (cursor.cpp).
struct NativeCursorImage;

// The cursor surface and what it shows: the cursor, its frame, when the next one is due
// (cursor.cpp).
struct ShownCursor {
    wl_surface* surface = nullptr;
    const NativeCursorImage* cursor = nullptr;
    std::uint32_t enterSerial = 0;
    std::size_t frame = 0;
    std::chrono::steady_clock::time_point nextFrame;
};

struct State {
    // The connection (display.cpp): its globals, and whether opening it succeeded.
    DisplayState connection;
    bool open = false;

    // Our windows by their wl_surface (window.cpp).
    std::map<wl_surface*, Surface*> surfaces;

    // Pixel formats (egl_context.cpp): the configurations in the order of the formats offered
    // to the core.
    std::vector<EGLConfig> configs;
    std::vector<core::OfferedPixelFormat> formats;
    bool formatsLoaded = false;

    // The seat's pointer and keyboard (input.cpp).
    PointerState pointer;
    KeyboardState keyboard;

    // The keymap in force, its state and its key-code tables, one per layout, and the keymap
    // waiting to be compiled (keyboard.cpp).
    xkb_context* xkbContext = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* xkbState = nullptr;
    std::vector<xkb::KeyTable> layoutTables;
    ArrivedKeymap arrivedKeymap;

    // The cursor surface (cursor.cpp).
    ShownCursor shownCursor;

    // Back to the initial values, as before the first connection; what the parts hold must
    // be freed before.
    void reset() { *this = State{}; }
};

State& state();

}  // namespace platform::wayland
