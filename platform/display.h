// The connection to the window system and the facts about the screen.
// The connection opens on first use; every call that needs it and cannot get
// it returns its failure value (0, false) and the reason is kept here.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace platform {

// Opens the connection if it is not open yet (each call tries again until one
// succeeds). False when no display can be opened; the first failure is also
// written to stderr, naming the DISPLAY value, because nothing else can show
// it to the person.
bool initialize();

// The reason of the last failure to open the display, or of the last call that
// the window system refused (a window, a pixel format, a GL context), with the
// window system's own words for it ("" when none).
std::string lastError();

// Size of the primary screen in pixels (0 without a display).
int screenWidth();
int screenHeight();

// True when a window manager runs on the display (false without a display).
bool windowManagerRunning();

// Milliseconds since an arbitrary start, wrapping at 2^32, like a tick count.
std::uint32_t tickCount();

// The colour of a system colour index (COLOR_BTNFACE, ...); black for others.
ColorRef getSysColor(int index);

}  // namespace platform
