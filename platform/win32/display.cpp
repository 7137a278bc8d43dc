// The Windows desktop is always there: nothing to open, and its window manager always runs.
#include "platform/display.h"

#include "platform/win32/win32_platform.h"

namespace platform {

bool initialize()
{
    return true;
}

std::string lastError()
{
    return {};
}

int screenWidth()
{
    return GetSystemMetrics(SM_CXSCREEN);
}

int screenHeight()
{
    return GetSystemMetrics(SM_CYSCREEN);
}

bool windowManagerRunning()
{
    return true;
}

std::uint32_t tickCount()
{
    return GetTickCount();
}

ColorRef getSysColor(int index)
{
    switch (index) {
        case COLOR_WINDOW:
        case COLOR_WINDOWTEXT:
        case COLOR_BTNFACE:
        case COLOR_BTNSHADOW:
        case COLOR_BTNTEXT:
        case COLOR_BTNHIGHLIGHT:
            return GetSysColor(index);
        default:
            return 0;
    }
}

}  // namespace platform
