// A window on nobody's screen, and waiting for the next message meanwhile.
#include "platform/message_queue.h"
#include "platform/win32/win32_platform.h"
#include "platform/window.h"

namespace platform {

bool isIconic(WindowHandle window)
{
    const HWND hwnd = win32::hwnd(window);
    return hwnd != nullptr && IsWindow(hwnd) && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) == 0 &&
           IsWindowVisible(hwnd) && IsIconic(hwnd);
}

bool waitMessage()
{
    return WaitMessage() != 0;
}

}  // namespace platform
