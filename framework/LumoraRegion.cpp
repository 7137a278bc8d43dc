/*
 * Turns a picture into a region covering its non-transparent pixels, and answers queries about
 * regions kept in the drawing-object table. Each pixel row is cut into runs of opaque pixels, each
 * run becomes a rectangle one pixel high, and the rectangles gather in a block that is merged into
 * the result whenever it fills. Callers hold only handles, and the query functions treat a handle
 * that names no region as an empty one.
 */
#include "framework/LumoraRegion.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "framework/LumoraRuntime.h"
#include "platform/image/dib_to_bgrx.h"
#include "platform/image/object_table.h"
#include "platform/image/region.h"

namespace {

// The rectangles of one batch. Capacity grows by ALLOC_UNIT rectangles, never beyond the
// batch limit, and is not given back during a scan.
class RectangleBlock {
public:
    RectangleBlock() : rects_(std::size_t(MaxRects)) {}

    void append(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
    {
        // Growing before the write keeps index nCount inside rects_.
        if (nCount >= MaxRects) {
            MaxRects += ALLOC_UNIT;
            rects_.resize(std::size_t(MaxRects));
        }
        rects_[std::size_t(nCount)] = platform::Rect{left, top, right, bottom};
        ++nCount;
    }
    // Tests for equality, so the scan has to ask after each append; a count that had stepped past
    // the limit would no longer match.
    bool full() const { return nCount == lumora::kRegionBatchLimit; }
    // The batch's region; the block is emptied.
    platform::Region take()
    {
        platform::Region batch(rects_.data(), std::size_t(nCount));
        nCount = 0;
        return batch;
    }

private:
    int MaxRects = ALLOC_UNIT;
    int nCount = 0;
    std::vector<platform::Rect> rects_;
};

// Adds the batch to the result: the batch itself becomes the result when there is none yet.
void flushBatch(RectangleBlock& block, std::optional<platform::Region>& result)
{
    platform::Region batch = block.take();
    if (!result)
        result = std::move(batch);
    else
        result->unite(batch);
}

}  // namespace

HRGN BitmapToRegion(std::string BmpName, std::uint32_t TransColor, std::uint8_t Tolerance)
{
    // Checked before loading, so a colour with bit 31 set ends the process without the file being
    // read.
    lumora::checkRange(TransColor, 0, 0x7FFFFFFF, "BitmapToRegion");
    HPALETTE Pal = 0;
    const HBITMAP bitmap = LoadBMPFromFile(std::move(BmpName), Pal);
    if (bitmap == 0)
        return 0;
    const HRGN result = lumora::regionFromBitmap(bitmap, TransColor, Tolerance);
    // The pixels have been read by now and the region is a table object of its own, so the picture
    // and its palette can go, even when result is 0.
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
    // The 32-bit working copy shows true red, green and blue whatever the file's depth:
    // indexed pixels go through the picture's own colour table.
    const std::vector<std::uint32_t> pixels = platform::dibToBgrx(*dib);
    const std::int32_t width = dib->width;
    const std::int32_t height = dib->height;

    // TransColor keeps red in its lowest byte and blue in bits 16 to 23, the reverse of the
    // working copy's pixels, so the two are compared channel by channel. Bits 24 to 30 are
    // ignored.
    const std::uint32_t LR = TransColor & 0xFF;
    const std::uint32_t LG = TransColor >> 8 & 0xFF;
    const std::uint32_t LB = TransColor >> 16 & 0xFF;
    // The tolerance reaches only upwards from the given colour: red 240 with Tolerance 32 matches
    // 240 to 255, since 272 is capped, while red 239 stays opaque.
    const std::uint32_t HR = std::min<std::uint32_t>(LR + Tolerance, 255);
    const std::uint32_t HG = std::min<std::uint32_t>(LG + Tolerance, 255);
    const std::uint32_t HB = std::min<std::uint32_t>(LB + Tolerance, 255);
    auto transparent = [&](std::uint32_t pixel) {
        const std::uint32_t r = pixel >> 16 & 0xFF;
        const std::uint32_t g = pixel >> 8 & 0xFF;
        const std::uint32_t b = pixel & 0xFF;
        return r >= LR && r <= HR && g >= LG && g <= HG && b >= LB && b <= HB;
    };

    RectangleBlock block;
    std::optional<platform::Region> result;
    const std::uint32_t* row = pixels.data();
    for (std::int32_t Y = 0; Y < height; ++Y, row += width) {
        std::int32_t X = 0;
        while (X < width) {
            // With opaque pixels 2, 3 and 4 in a row of 6, X0 is 2 and X stops at 5, giving the
            // rectangle (2, Y, 5, Y + 1) with right and bottom exclusive.
            const std::int32_t X0 = X;
            while (X < width && !transparent(row[X])) ++X;
            if (X > X0) {
                block.append(X0, Y, X, Y + 1);
                if (block.full())
                    flushBatch(block, result);
            }
            // Steps over the transparent pixel that ended the run; after a run reaching the row's
            // end X becomes width + 1, which ends the loop as well.
            ++X;
        }
    }
    // Runs even when the block is empty, so result holds a region before it is dereferenced: a
    // wholly transparent picture gives an empty region.
    flushBatch(block, result);
    return platform::drawingObjects().insert(std::move(*result));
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
