// Bitmap files with a palette that suits them, and the handles of the framework's drawing
// objects (bitmaps, palettes, regions, memory contexts).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The objects behind the handles are the platform's own (platform/image/); code that looks
// inside them includes those headers, which are not part of the installed package.
namespace platform {
enum class BmpStatus;
struct Dib;
struct Palette;
struct MemoryDc;
}  // namespace platform

// Handles of drawing objects: unsigned numbers, 0 for none. The creator owns the object.
using HGDIOBJ = std::uint32_t;
using HBITMAP = HGDIOBJ;
using HPALETTE = HGDIOBJ;

// Reads a BMP file into a bitmap that keeps the file's own size, pixel format and colour table,
// and gives it a 256-entry palette in `Pal`: built from the colour table for 8 bits per pixel
// or fewer (entries the table lacks are zero), the halftone palette for deeper pictures.
// 0 when the file cannot be read, is malformed or does not fit in memory; `Pal` is then left as
// it was. Only regular files are read.
HBITMAP LoadBMPFromFile(std::string FileName, HPALETTE& Pal);

// Deletes a bitmap, palette or region. False when the handle names none of them (memory
// contexts go through lumora::deleteMemoryContext).
bool DeleteObject(HGDIOBJ Obj);

namespace lumora {

// The description of a bitmap the platform gives (its BITMAP record).
struct BitmapDescription {
    std::int32_t type = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t widthBytes = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitsPixel = 0;
    const void* bits = nullptr;
};

// False when `bitmap` names no bitmap.
bool describeBitmap(HBITMAP bitmap, BitmapDescription& description);

// LoadBMPFromFile that tells in `why` what it found: Ok with a bitmap, the reason without one
// (for CannotOpen and ReadFailed, errno tells more).
HBITMAP loadBmpFile(const std::string& path, HPALETTE& Pal, platform::BmpStatus& why);

// LoadBMPFromFile for a file already in memory.
HBITMAP loadBmpFromMemory(const std::uint8_t* data, std::size_t size, HPALETTE& Pal);

// The objects behind handles; null when the handle names no object of that kind.
const platform::Dib* findBitmap(HBITMAP bitmap);
const platform::Palette* findPalette(HPALETTE palette);

// A memory drawing context holding a bitmap and its palette (either may be 0), which it owns
// from then on. When memory for the bitmap's copy runs out, both are deleted and the context
// holds none. 0 when the table of drawing objects is full or memory runs out.
HGDIOBJ createMemoryContext(HBITMAP bitmap, HPALETTE palette);
const platform::MemoryDc* findMemoryContext(HGDIOBJ context);
// Deletes a memory context together with the bitmap and palette it holds. False when the
// handle names no memory context.
bool deleteMemoryContext(HGDIOBJ context);

// Number of drawing objects alive, to let tests see that nothing is left behind.
std::size_t liveDrawingObjects();

}  // namespace lumora
