// Regions: the outline of a bitmap without its key-coloured background, for shaping windows
// and for point-inside tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/window/LumoraBitmap.h"
#include "platform/types.h"

using HRGN = HGDIOBJ;

// Allocation step of the rectangle block, in rectangles.
constexpr int ALLOC_UNIT = 100;

// The region of the pixels of a BMP file whose colour lies outside the key range: each channel
// from the key's value (TransColor: red in bits 0-7, green 8-15, blue 16-23) up to that value
// plus Tolerance. Origin at the picture's top-left pixel. 0 when the file cannot be read or
// memory for the working copy or the region runs out. A TransColor with the top bit set is a
// range error that ends the process.
HRGN BitmapToRegion(std::string BmpName, std::uint32_t TransColor, std::uint8_t Tolerance);

// True when (X, Y) lies in the region.
bool PtInRegion(HRGN Rgn, std::int32_t X, std::int32_t Y);

namespace lumora {

// BitmapToRegion for a loaded bitmap, which stays the caller's. 0 when `bitmap` names none or
// memory runs out.
HRGN regionFromBitmap(HBITMAP bitmap, std::uint32_t TransColor, std::uint8_t Tolerance);

// A region made of rectangles, for callers outside the bitmap scan. Never 0 unless the table
// of drawing objects is full.
HRGN createRegion(const std::vector<platform::Rect>& rects);

// The region's banded rectangles and bounding box; empty and all zero for an unknown handle.
std::vector<platform::Rect> regionRectangles(HRGN region);
platform::Rect regionBounds(HRGN region);
bool isRegion(HRGN region);

}  // namespace lumora
