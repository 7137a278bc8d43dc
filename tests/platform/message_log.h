// A window class whose procedure records every message it gets, and helpers
// that pump the queue, for the tests of the window system.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/types.h"
#include "platform/window.h"

namespace platform_test {

struct LoggedMessage {
    platform::WindowHandle window = 0;
    std::uint32_t message = 0;
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// Everything the logging procedure received, in order.
std::vector<LoggedMessage>& messageLog();
// Only the messages of one number (and of one window, when it is not 0).
std::vector<LoggedMessage> logged(std::uint32_t message, platform::WindowHandle window = 0);

// Runs inside the logging procedure before the default handling; answering
// true with *result set skips the default handling.
using MessageHook = std::function<bool(const LoggedMessage&, std::intptr_t* result)>;
void setMessageHook(MessageHook hook);

// Registers the logging class unless it is registered, and returns its name.
const char* loggingClass();

// A visible top-level window of the logging class with a client area of
// width x height at the screen's top-left corner.
platform::WindowHandle createLoggingWindow(const char* title, int width, int height,
                                           std::uint32_t style = platform::WS_POPUP | platform::WS_CAPTION |
                                                                 platform::WS_SYSMENU |
                                                                 platform::WS_MINIMIZEBOX |
                                                                 platform::WS_VISIBLE);

// The messages a right click and then a left click at (50, 60) of a window's client area
// (whose screen rectangle is client) leave in the log: the button flags, the coordinates, and
// the context-menu request right after the right release, in screen coordinates.
void expectRightThenLeftClickLogged(platform::WindowHandle window, const platform::Rect& client);

// Takes and dispatches messages until the predicate holds or the time is up;
// returns the predicate's last answer.
bool pumpUntil(const std::function<bool()>& predicate,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));
// Dispatches what is waiting now (bounded).
void pumpPending();
// Removes what is waiting now without dispatching it (bounded); paints are validated.
void drainQueue();

}  // namespace platform_test
