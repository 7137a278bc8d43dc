// Pixels onto a window: a DIB section in a memory device context, copied with BitBlt.
#include "platform/pixel_image.h"

#include <cstring>

#include "platform/win32/win32_platform.h"

namespace platform {

bool putPixels(DeviceContextHandle dc, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height, const std::uint32_t* pixels, std::int32_t pitch)
{
    const HDC target = win32::hdc(dc);
    // A device context without a window, such as a memory one, is refused. pitch counts pixels,
    // not bytes, and may exceed width.
    if (dc == 0 || WindowFromDC(target) == nullptr || width < 0 || height < 0 || pitch < width)
        return false;
    // Tested before the pixels pointer, so an empty image succeeds even with null pixels.
    if (width == 0 || height == 0)
        return true;
    if (pixels == nullptr)
        return false;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows top first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr)
        return false;
    auto* rows = static_cast<std::uint32_t*>(bits);
    // The section's 32-bit rows need no padding and lie width pixels apart, while the source's lie
    // pitch apart. With width 3 and pitch 4, row 1 is read from pixels + 4 and written to rows +
    // 3.
    for (std::int32_t row = 0; row < height; ++row)
        std::memcpy(rows + std::size_t(row) * std::size_t(width),
                    pixels + std::size_t(row) * std::size_t(pitch),
                    std::size_t(width) * sizeof(std::uint32_t));

    const HDC memory = CreateCompatibleDC(target);
    bool copied = false;
    if (memory != nullptr) {
        const HGDIOBJ before = SelectObject(memory, bitmap);
        copied = BitBlt(target, x, y, width, height, memory, 0, 0, SRCCOPY) != 0;
        // A bitmap cannot be deleted while it is selected, so the old one goes back before
        // DeleteObject runs.
        SelectObject(memory, before);
        DeleteDC(memory);
    }
    DeleteObject(bitmap);
    return copied;
}

}  // namespace platform
