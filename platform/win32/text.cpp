/*
 * Converts text between the API's UTF-8, the system's UTF-16 and the ANSI code page, and supplies
 * the module handle. ansiFromUtf8 goes through wideFromUtf8, so both read malformed bytes alike.
 * The narrowing functions call WideCharToMultiByte twice, first for the size and then to fill the
 * string.
 */
#include "platform/win32/win32_platform.h"

#include "platform/font/text_conversion.h"

namespace platform::win32 {

std::wstring wideFromUtf8(const char* text)
{
    // The project's one reading of the bytes, as the X11 build shows them; as UTF-16 here.
    std::wstring wide;
    for (const char32_t c : decodeText(text)) {
        // Beyond 16 bits a character takes a surrogate pair: U+1F600 leaves 0xF600, whose upper
        // bits give 0xD83D and lower ten 0xDE00.
        if (c >= 0x10000) {
            const char32_t above = c - 0x10000;
            wide += wchar_t(0xD800 + (above >> 10));
            wide += wchar_t(0xDC00 + (above & 0x3FF));
        } else {
            wide += wchar_t(c);
        }
    }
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
