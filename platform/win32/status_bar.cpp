// The status bar: the common controls' own (STATUSCLASSNAMEA).
#include "platform/status_bar.h"

#include "platform/win32/win32_platform.h"

#include <commctrl.h>

namespace platform {

WindowHandle createStatusWindow(std::uint32_t style, const char* text, WindowHandle parent, std::uint32_t id)
{
    if (parent == 0 || !IsWindow(win32::hwnd(parent)))
        return 0;
    // Runs on the first call that has a valid parent, and the result is kept: if registration
    // fails, later calls return 0 without trying again.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        return InitCommonControlsEx(&controls) != 0;
    }();
    if (!registered)
        return 0;
    const std::string ansiText = win32::ansiFromUtf8(text);
    // Position and size are zero because the control works out its own from the parent. For a
    // child window the menu argument carries the control's id.
    const HWND bar = CreateWindowExA(0, STATUSCLASSNAMEA, ansiText.c_str(), style | WS_CHILD, 0, 0, 0, 0,
                                     win32::hwnd(parent), reinterpret_cast<HMENU>(std::uintptr_t(id)),
                                     win32::instance(), nullptr);
    return win32::handleOf(bar);
}

}  // namespace platform
