// Pointer capture, pointer position and the active window.
#pragma once

#include "platform/types.h"

namespace platform {

// While a window has the capture it receives every pointer message, with
// client coordinates relative to it (negative ones wrap to unsigned 16 bits).
// Returns the window that had the capture before.
WindowHandle setCapture(WindowHandle window);
bool releaseCapture();
WindowHandle getCapture();

// Pointer position in screen coordinates.
bool getCursorPos(Point* point);
bool setCursorPos(std::int32_t x, std::int32_t y);

// The top-level window with the keyboard focus (0 when it is not ours).
WindowHandle getForegroundWindow();

}  // namespace platform
