// The message box: the system's, owned by no window.
#include "platform/message_box.h"

#include "platform/win32/win32_platform.h"

namespace platform {

int messageBox(const char* text, const char* caption, unsigned type)
{
    // The API's text is UTF-8; the wide call shows every character of it.
    const std::wstring wideText = win32::wideFromUtf8(text != nullptr ? text : "");
    const std::wstring wideCaption = win32::wideFromUtf8(caption != nullptr ? caption : "Error");
    const unsigned buttons = type & 0xF;
    const unsigned shown = (buttons == MB_YESNO ? MB_YESNO : MB_OK) | (type & MB_ICONMASK);
    return MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(),
                       shown | MB_SETFOREGROUND | MB_TASKMODAL);
}

}  // namespace platform
