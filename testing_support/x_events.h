#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>

namespace testing_support {

// Waits for an event of `type` on `window` in this connection's queue (the connection must
// have selected it), leaving other events queued.
std::optional<XEvent> waitForEvent(Display* display, Window window, int type,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace testing_support
