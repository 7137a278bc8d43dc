#include "framework/window/LumoraRegion.h"

#include <algorithm>
#include <new>
#include <utility>

#include "framework/gl/LumoraRuntime.h"
#include "platform/image/dib_to_bgrx.h"
#include "platform/image/object_table.h"
#include "platform/image/region.h"

namespace {

// Pixels whose red, green and blue all lie in the key's range are transparent.
struct KeyRange {
    KeyRange(std::uint32_t TransColor, std::uint8_t Tolerance)
        : LR(TransColor & 0xFF),
          LG(TransColor >> 8 & 0xFF),
          LB(TransColor >> 16 & 0xFF),
          HR(std::min<std::uint32_t>(LR + Tolerance, 255)),
          HG(std::min<std::uint32_t>(LG + Tolerance, 255)),
          HB(std::min<std::uint32_t>(LB + Tolerance, 255))
    {
    }
    bool transparent(std::uint32_t pixel) const
    {
        const std::uint32_t r = pixel >> 16 & 0xFF;
        const std::uint32_t g = pixel >> 8 & 0xFF;
        const std::uint32_t b = pixel & 0xFF;
        // Unsigned differences: a channel below its lower bound wraps round to a large value.
        return r - LR <= HR - LR && g - LG <= HG - LG && b - LB <= HB - LB;
    }

    std::uint32_t LR, LG, LB, HR, HG, HB;
};

// Calls run(X0, Y, X) for each run of opaque pixels X0 to X - 1 on row Y, rows top to bottom
// and runs left to right: the order of a banded region.
template <class Run>
void forEachOpaqueRun(const std::vector<std::uint32_t>& pixels, std::int32_t width, std::int32_t height,
                      const KeyRange key, Run run)
{
    const std::uint32_t* row = pixels.data();
    for (std::int32_t Y = 0; Y < height; ++Y, row += width) {
        std::int32_t X = 0;
        while (X < width) {
            const std::int32_t X0 = X;
            while (X < width && !key.transparent(row[X])) ++X;
            if (X > X0)
                run(X0, Y, X);
            ++X;
        }
    }
}

}  // namespace

HRGN BitmapToRegion(std::string BmpName, std::uint32_t TransColor, std::uint8_t Tolerance)
{
    lumora::checkRange(TransColor, 0, 0x7FFFFFFF, "BitmapToRegion");
    HPALETTE Pal = 0;
    const HBITMAP bitmap = LoadBMPFromFile(std::move(BmpName), Pal);
    if (bitmap == 0)
        return 0;
    const HRGN result = lumora::regionFromBitmap(bitmap, TransColor, Tolerance);
    DeleteObject(Pal);
    DeleteObject(bitmap);
    return result;
}

bool PtInRegion(HRGN Rgn, std::int32_t X, std::int32_t Y)
{
    const platform::Region* region = platform::drawingObjects().find<platform::Region>(Rgn);
    return region != nullptr && region->contains(X, Y);
}

namespace lumora {

HRGN regionFromBitmap(HBITMAP bitmap, std::uint32_t TransColor, std::uint8_t Tolerance)
{
    checkRange(TransColor, 0, 0x7FFFFFFF, "BitmapToRegion");
    const platform::Dib* dib = findBitmap(bitmap);
    if (dib == nullptr)
        return 0;
    try {
        // The 32-bit working copy shows true red, green and blue whatever the file's depth:
        // indexed pixels go through the picture's own colour table.
        const std::vector<std::uint32_t> pixels = platform::dibToBgrx(*dib);
        const KeyRange key(TransColor, Tolerance);
        // The runs are counted first, so the rectangle block is allocated once, in whole
        // ALLOC_UNITs, and the region is built from all of them in one pass: uniting partial
        // regions would cost time in the square of the rectangles.
        std::size_t nCount = 0;
        forEachOpaqueRun(pixels, dib->width, dib->height, key,
                         [&](std::int32_t, std::int32_t, std::int32_t) { ++nCount; });
        const std::size_t MaxRects =
            std::max<std::size_t>(1, (nCount + ALLOC_UNIT - 1) / ALLOC_UNIT) * ALLOC_UNIT;
        std::vector<platform::Rect> rects;
        rects.reserve(MaxRects);
        forEachOpaqueRun(pixels, dib->width, dib->height, key,
                         [&](std::int32_t X0, std::int32_t Y, std::int32_t X) {
                             rects.push_back(platform::Rect{X0, Y, X, Y + 1});
                         });
        return platform::drawingObjects().insert(platform::Region(rects.data(), rects.size()));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

HRGN createRegion(const std::vector<platform::Rect>& rects)
{
    return platform::drawingObjects().insert(platform::Region(rects.data(), rects.size()));
}

std::vector<platform::Rect> regionRectangles(HRGN region)
{
    const platform::Region* r = platform::drawingObjects().find<platform::Region>(region);
    return r == nullptr ? std::vector<platform::Rect>{} : r->rectangles();
}

platform::Rect regionBounds(HRGN region)
{
    const platform::Region* r = platform::drawingObjects().find<platform::Region>(region);
    return r == nullptr ? platform::Rect{} : r->bounds();
}

bool isRegion(HRGN region)
{
    return platform::drawingObjects().find<platform::Region>(region) != nullptr;
}

}  // namespace lumora
