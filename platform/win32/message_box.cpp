// The message box: the system's, owned by no window, its Yes and No buttons named "Sì" and
// "No" as on the other systems, so that S and N answer it there too.
#include "platform/message_box.h"

#include <cstdio>

#include "platform/display.h"
#include "platform/win32/win32_platform.h"

namespace platform {

namespace {

// Renames the buttons of the box this thread is about to show; the hook is removed again once
// the box has closed.
LRESULT CALLBACK nameButtons(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        SetDlgItemTextW(box, IDYES, L"&S\u00ec");
        SetDlgItemTextW(box, IDNO, L"&No");
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int messageBox(const char* text, const char* caption, unsigned type)
{
    // The API's text is UTF-8; the wide call shows every character of it.
    const std::wstring wideText = win32::wideFromUtf8(text != nullptr ? text : "");
    const std::wstring wideCaption = win32::wideFromUtf8(caption != nullptr ? caption : "Error");
    const unsigned buttons = type & 0xF;
    const unsigned shown = buttons == MB_YESNO ? MB_YESNO : MB_OK;
    // A Yes/No box has no way out but its two buttons, and an OK box answers OK however it
    // closes; where the system lets Esc answer Cancel anyway (Wine does), the Yes/No question
    // is asked again and the OK box's answer is OK.
    const HHOOK naming =
        shown == MB_YESNO ? SetWindowsHookExW(WH_CBT, nameButtons, nullptr, GetCurrentThreadId()) : nullptr;
    int answer = 0;
    do {
        answer = MessageBoxW(nullptr, wideText.c_str(), wideCaption.c_str(),
                             shown | (type & MB_ICONMASK) | MB_SETFOREGROUND | MB_TASKMODAL);
    } while (shown == MB_YESNO && answer == IDCANCEL);
    if (naming != nullptr)
        UnhookWindowsHookEx(naming);
    if (answer == 0) {
        win32::noteFailure("MessageBoxW");
        std::fprintf(stderr, "lumora: cannot show the message box \"%s\": %s\n",
                     caption != nullptr ? caption : "Error", lastError().c_str());
        std::fflush(stderr);
    }
    return shown == MB_OK && answer == IDCANCEL ? IDOK : answer;
}

}  // namespace platform
