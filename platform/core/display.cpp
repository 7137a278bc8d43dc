// The connection as callers see it, the clock and the system colours.
#include <ctime>
#include <string>
#include <utility>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/core/core_state.h"
#include "platform/display.h"
#include "platform/messages.h"

namespace platform::core {

// Keeps the latest failure text and answers callers' questions about the connection, screen, clock
// and colours. noteFailure overwrites the one string that lastError returns, so only the newest
// reason survives. The screen and window manager queries open the connection themselves, so they
// need no earlier initialize, and give 0 or false when opening fails.
void noteFailure(std::string reason)
{
    state().lastFailure = std::move(reason);
}

}  // namespace platform::core

namespace platform {

using core::backend;

bool initialize()
{
    return backend().open();
}

std::string lastError()
{
    return core::state().lastFailure;
}

int screenWidth()
{
    if (!backend().open())
        return 0;
    const Rect monitor = backend().primaryMonitor();
    return monitor.right - monitor.left;
}

int screenHeight()
{
    if (!backend().open())
        return 0;
    const Rect monitor = backend().primaryMonitor();
    return monitor.bottom - monitor.top;
}

bool windowManagerRunning()
{
    return backend().windowManagerRunning != nullptr && backend().open() && backend().windowManagerRunning();
}

std::uint32_t tickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms =
        static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // Keeping the low 32 bits makes the count wrap after 2^32 ms, about 49.7 days; unsigned
    // differences stay right across one wrap.
    return static_cast<std::uint32_t>(ms);
}

ColorRef getSysColor(int index)
{
    switch (index) {
        case COLOR_WINDOW:
        case COLOR_BTNHIGHLIGHT:
            return rgb(255, 255, 255);
        case COLOR_BTNFACE:
            return rgb(240, 240, 240);
        case COLOR_BTNSHADOW:
            return rgb(160, 160, 160);
        default:
            return rgb(0, 0, 0);
    }
}

}  // namespace platform
