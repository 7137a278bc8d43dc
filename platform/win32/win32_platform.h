// Shared by the Windows implementation of the platform API: handles and text.
//
// The API's handles are the system's own: USER and GDI handles (windows, device contexts,
// cursors, icons) are 32-bit values on 64-bit Windows too (the system shares them with 32-bit
// processes), so a handle converts to the API's 32-bit number and back by a cast. A value that
// does not fit (an OpenGL context from a driver that hands out pointers) is refused.
//
// The API's headers name their constants as the system does (WM_CREATE, IDC_ARROW, ...), and
// <windows.h> defines those names as macros: a file includes the API's headers first, then
// this one, and uses the system's macros (the same numbers) after it.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace platform::win32 {

template <typename NativeHandle>
NativeHandle native(std::uint32_t handle)
{
    return reinterpret_cast<NativeHandle>(static_cast<std::uintptr_t>(handle));
}

// 0 for a handle that does not fit in 32 bits.
template <typename NativeHandle>
std::uint32_t handleOf(NativeHandle handle)
{
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    return value > 0xFFFFFFFFu ? 0 : static_cast<std::uint32_t>(value);
}

inline HWND hwnd(WindowHandle window)
{
    return native<HWND>(window);
}
inline HDC hdc(DeviceContextHandle dc)
{
    return native<HDC>(dc);
}

// The API's text is UTF-8, bytes that are not UTF-8 read as Windows-1252 (decodeText, as on
// X11); the system's "A" calls take the ANSI code page.
std::wstring wideFromUtf8(const char* text);
std::string utf8FromWide(const wchar_t* text, int length);
std::string ansiFromUtf8(const char* text);

// The procedure registered for a class's atom (null when none).
WindowProc windowProcOf(HWND window);

// The window procedure of every class registered through the API: it hands the API's messages
// to the class's procedure and everything else to DefWindowProcA.
LRESULT CALLBACK classWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

HINSTANCE instance();

// Asks the driver for platform::swapIntervalRequest() on the current context's window.
void applySwapInterval();

// Keeps the system's reason for the failure of `call` (the text of GetLastError's code) as the
// one lastError() gives.
void noteFailure(const char* call);

}  // namespace platform::win32
