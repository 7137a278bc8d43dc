// Cuts arbitrary pictures into regions. Input: tolerance, red, green, blue of the key, then a
// BMP file. The region must lie inside the picture and leave every key-coloured pixel out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/window/LumoraBitmap.h"
#include "framework/window/LumoraRegion.h"
#include "platform/image/dib_to_bgrx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::uint8_t tolerance = data[0];
    const std::uint32_t key =
        std::uint32_t(data[1]) | std::uint32_t(data[2]) << 8 | std::uint32_t(data[3]) << 16;
    HPALETTE palette = 0;
    const HBITMAP bitmap = lumora::loadBmpFromMemory(data + 4, size - 4, palette);
    if (bitmap == 0)
        return 0;
    const platform::Dib& dib = *lumora::findBitmap(bitmap);
    const HRGN region = lumora::regionFromBitmap(bitmap, key, tolerance);
    if (region == 0)
        std::abort();
    const platform::Rect box = lumora::regionBounds(region);
    if (!lumora::regionRectangles(region).empty() &&
        (box.left < 0 || box.top < 0 || box.right > dib.width || box.bottom > dib.height))
        std::abort();
    // Spot-check the first row against the key range.
    const std::vector<std::uint32_t> pixels = platform::dibToBgrx(dib);
    for (std::int32_t x = 0; x < dib.width && x < 64; ++x) {
        const std::uint32_t p = pixels[std::size_t(x)];
        const std::uint32_t channels[3] = {p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF};
        const std::uint32_t keys[3] = {data[1], data[2], data[3]};
        bool transparent = true;
        for (int c = 0; c < 3; ++c)
            transparent = transparent && channels[c] >= keys[c] && channels[c] <= keys[c] + tolerance;
        if (PtInRegion(region, x, 0) == transparent)
            std::abort();
    }
    DeleteObject(region);
    DeleteObject(palette);
    DeleteObject(bitmap);
    return 0;
}
