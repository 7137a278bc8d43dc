// Capture, pointer position and the active window.
#include "platform/input.h"

#include "platform/win32/win32_platform.h"

namespace platform {

// SetCapture answers with the window that held the capture before, so 0 means either that none did
// or that the window was refused.
WindowHandle setCapture(WindowHandle window)
{
    if (window == 0 || !IsWindow(win32::hwnd(window)))
        return 0;
    return win32::handleOf(SetCapture(win32::hwnd(window)));
}

bool releaseCapture()
{
    return ReleaseCapture() != 0;
}

WindowHandle getCapture()
{
    return win32::handleOf(GetCapture());
}

bool getCursorPos(Point* point)
{
    POINT p;
    if (point == nullptr || !GetCursorPos(&p))
        return false;
    *point = Point{p.x, p.y};
    return true;
}

bool setCursorPos(std::int32_t x, std::int32_t y)
{
    return SetCursorPos(x, y) != 0;
}

// The system's answer covers the whole desktop. A window of another process is reported as 0, the
// same as no active window at all.
WindowHandle getForegroundWindow()
{
    const HWND window = GetForegroundWindow();
    DWORD process = 0;
    if (window == nullptr || GetWindowThreadProcessId(window, &process) == 0 ||
        process != GetCurrentProcessId())
        return 0;
    return win32::handleOf(window);
}

}  // namespace platform
