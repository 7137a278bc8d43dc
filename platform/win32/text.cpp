#include "platform/win32/win32_platform.h"

#include <vector>

namespace platform::win32 {

std::wstring wideFromUtf8(const char* text)
{
    if (text == nullptr || *text == '\0')
        return {};
    const int length = int(std::char_traits<char>::length(text));
    int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, nullptr, 0);
    UINT codePage = CP_UTF8;
    DWORD flags = MB_ERR_INVALID_CHARS;
    if (size == 0) {
        codePage = 1252;
        flags = 0;
        size = MultiByteToWideChar(codePage, flags, text, length, nullptr, 0);
    }
    std::wstring wide(std::size_t(size), L'\0');
    MultiByteToWideChar(codePage, flags, text, length, wide.data(), size);
    return wide;
}

std::string utf8FromWide(const wchar_t* text, int length)
{
    if (length <= 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

std::string ansiFromUtf8(const char* text)
{
    const std::wstring wide = wideFromUtf8(text);
    if (wide.empty())
        return {};
    const int size =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), out.data(), size, nullptr, nullptr);
    return out;
}

HINSTANCE instance()
{
    return GetModuleHandleA(nullptr);
}

}  // namespace platform::win32
