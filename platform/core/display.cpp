// The connection as callers see it, the clock and the system colours.
#include <ctime>

#include "platform/core/backend.h"
#include "platform/display.h"
#include "platform/messages.h"

namespace platform {

using core::backend;

bool initialize()
{
    return backend().open();
}

std::string lastError()
{
    return backend().lastError();
}

int screenWidth()
{
    return backend().open() ? backend().screenWidth() : 0;
}

int screenHeight()
{
    return backend().open() ? backend().screenHeight() : 0;
}

bool windowManagerRunning()
{
    return backend().open() && backend().windowManagerRunning();
}

std::uint32_t tickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::uint64_t ms =
        static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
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
