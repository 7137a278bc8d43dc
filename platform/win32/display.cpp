// The Windows desktop is always there: nothing to open, and its window manager always runs.
#include "platform/display.h"

#include <string>

#include "platform/win32/win32_platform.h"

namespace platform {

namespace {

std::string& lastFailure()
{
    static std::string text;
    return text;
}

}  // namespace

void win32::noteFailure(const char* call)
{
    const DWORD code = GetLastError();
    char text[512] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                  0, text, sizeof(text), nullptr);
    // The system's texts end in a full stop and a line break.
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == '.' ||
                          text[length - 1] == ' '))
        --length;
    lastFailure() = std::string(call) + ": " + (length > 0 ? std::string(text, length) : "error") + " (" +
                    std::to_string(code) + ")";
}

bool initialize()
{
    return true;
}

std::string lastError()
{
    return lastFailure();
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
