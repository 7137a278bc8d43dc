/*
 * Answers questions about a window by asking GDI or the window itself and copying the answer into
 * standard containers, so callers hold no system objects. The status bar queries send the control
 * pointers into this process's memory, so the bar has to belong to the same process.
 */
#include "tests/win32/system_state.h"

#include <windows.h>

#include <commctrl.h>

namespace win32_test {

namespace {

HWND native(std::uint32_t window)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

}  // namespace

Painting paintingOf(std::uint32_t window)
{
    RECT r{};
    Painting p;
    // A window whose rectangle cannot be read gives an empty 0 by 0 painting.
    if (!GetWindowRect(native(window), &r))
        return p;
    p.width = r.right - r.left;
    p.height = r.bottom - r.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = p.width;
    // The negative height makes row 0 the top one, which Painting::at relies on.
    info.bmiHeader.biHeight = -p.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC memory = CreateCompatibleDC(nullptr);
    const HBITMAP picture = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, picture);
    const HDC windowDc = GetWindowDC(native(window));
    BitBlt(memory, 0, 0, p.width, p.height, windowDc, 0, 0, SRCCOPY);
    ReleaseDC(native(window), windowDc);
    // GDI may batch its drawing; the flush finishes the copy before the bits are read directly.
    GdiFlush();
    const auto* words = static_cast<const std::uint32_t*>(bits);
    p.pixels.reserve(std::size_t(p.width) * std::size_t(p.height));
    for (std::size_t i = 0; i < std::size_t(p.width) * std::size_t(p.height); ++i)
        p.pixels.push_back(words[i] & 0xFFFFFF);
    // A bitmap cannot be deleted while selected into a device context, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    return p;
}

bool windowRegion(std::uint32_t window, std::vector<RegionRect>& rects)
{
    rects.clear();
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    bool shaped = GetWindowRgn(native(window), region) != ERROR;
    if (shaped) {
        // The first call only asks for the size in bytes, the second fills the buffer.
        const DWORD size = GetRegionData(region, 0, nullptr);
        std::vector<std::uint8_t> data(size);
        auto* header = reinterpret_cast<RGNDATA*>(data.data());
        shaped = size >= sizeof(RGNDATAHEADER) && GetRegionData(region, size, header) == size;
        const auto* r = reinterpret_cast<const RECT*>(header->Buffer);
        for (DWORD i = 0; shaped && i < header->rdh.nCount; ++i)
            rects.push_back(RegionRect{int(r[i].left), int(r[i].top), int(r[i].right), int(r[i].bottom)});
    }
    DeleteObject(region);
    return shaped;
}

std::string classNameOf(std::uint32_t window)
{
    char name[256] = {};
    const int length = GetClassNameA(native(window), name, int(sizeof name));
    return std::string(name, std::size_t(length > 0 ? length : 0));
}

std::vector<int> statusBarParts(std::uint32_t bar)
{
    int edges[256] = {};
    const LRESULT count = SendMessageA(native(bar), SB_GETPARTS, 256, reinterpret_cast<LPARAM>(edges));
    // A count outside 1 to 256 gives an empty list rather than reading past the array.
    return std::vector<int>(edges, edges + (count > 0 && count <= 256 ? count : 0));
}

std::string statusBarText(std::uint32_t bar, int part)
{
    const LRESULT length = SendMessageA(native(bar), SB_GETTEXTLENGTHA, WPARAM(part), 0);
    // The low word is the length without the terminator: 13 characters need a buffer of 14, cut
    // back to 13 below.
    std::string text(std::size_t(LOWORD(length)) + 1, '\0');
    SendMessageA(native(bar), SB_GETTEXTA, WPARAM(part), reinterpret_cast<LPARAM>(text.data()));
    text.resize(LOWORD(length));
    return text;
}

}  // namespace win32_test
