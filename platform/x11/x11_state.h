// Everything the X11 backend keeps between calls, in one object: the connection,
// the error traps and the errors reported outside them, the GLX configurations,
// the keycode tables and the keyboard changes waiting for a refresh, and the
// recent capture changes. Each file of platform/x11/ keeps its part of it here.
// The connection lasts as long as the process: nothing closes it, so nothing
// empties the state either.
#pragma once

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <array>
#include <deque>
#include <vector>

#include "platform/core/pixel_format_cost.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {

// An error no trap took, and how often it came (error_trap.cpp).
struct ReportedError {
    int errorCode;
    int requestCode;
    int minorCode;
    unsigned long count;
};

// The notifications of a burst, merged for one refresh of Xlib's copy of the keyboard
// (keyboard_refresh.cpp).
struct PendingRefresh {
    bool keys = false;
    XMappingEvent keysEvent{};  // its range widened to every changed key
    bool modifiers = false;
    XMappingEvent modifiersEvent{};
    bool xkbMap = false;
    XkbMapNotifyEvent xkbEvent{};
    XkbMapChangesRec xkbChanges{};
};

// A capture change by the serial of the grab or ungrab request (pointer.cpp).
struct CaptureChange {
    unsigned long serial;
    WindowHandle capture;
};

struct State {
    // The open connection (display.cpp).
    DisplayState connection;

    // Error traps (error_trap.cpp): the innermost one alive, and the errors reported outside them.
    ErrorTrap* innermostTrap = nullptr;
    std::vector<ReportedError> reportedErrors;

    // Pixel formats (glx_context.cpp): the configurations in the order of the formats offered
    // to the core.
    std::vector<GLXFBConfig> configs;
    std::vector<core::OfferedPixelFormat> formats;
    bool formatsLoaded = false;

    // Keycodes (keyboard.cpp): one table per layout group, the active group, and whether the
    // server's keyboard changed since the tables were built.
    std::array<KeyTable, XkbNumKbdGroups> groupTables{};
    int activeGroup = 0;
    bool keyTableStale = false;
    // Xlib's copy of the keyboard (keyboard_refresh.cpp).
    PendingRefresh pendingRefresh;

    // Recent capture changes, so an event can be matched with the capture the server routed it
    // under, and the capture before the oldest one kept (pointer.cpp).
    std::deque<CaptureChange> captureChanges;
    WindowHandle captureBeforeChanges = 0;
};

State& state();

}  // namespace platform::x11
