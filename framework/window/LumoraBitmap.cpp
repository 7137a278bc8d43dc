#include "framework/window/LumoraBitmap.h"

#include <new>
#include <utility>

#include "platform/image/bmp_reader.h"
#include "platform/image/dib_to_bgrx.h"
#include "platform/image/object_table.h"

namespace {

// The palette of a picture of 8 bits per pixel or fewer: entry I from colour-table entry I,
// channels moved by name (the table stores blue first, the palette red first).
platform::Palette paletteFromColorTable(const platform::Dib& dib)
{
    platform::Palette palette;
    for (std::size_t i = 0; i < dib.colorTable.size(); ++i) {
        const platform::RgbQuad& c = dib.colorTable[i];
        palette.entries[i] = platform::PaletteEntry{c.red, c.green, c.blue, 0};
    }
    return palette;
}

// Throws std::bad_alloc when the table of drawing objects cannot take the bitmap.
HBITMAP adoptBitmap(platform::Dib dib, HPALETTE& Pal)
{
    // Bits per pixel × colour planes; our bitmaps have one plane.
    const std::uint32_t depth = dib.bitsPerPixel;
    platform::Palette palette = depth > 8 ? platform::halftonePalette() : paletteFromColorTable(dib);
    platform::ObjectTable& objects = platform::drawingObjects();
    const HBITMAP bitmap = objects.insert(std::move(dib));
    if (bitmap == 0)
        return 0;
    // Like the platform's palette creation, a palette that cannot be made gives 0.
    try {
        Pal = objects.insert(std::move(palette));
    } catch (const std::bad_alloc&) {
        Pal = 0;
    }
    return bitmap;
}

// A bitmap for a decoded picture, or 0 with the reason in `why`.
HBITMAP bitmapFrom(platform::BmpStatus status, platform::Dib& dib, HPALETTE& Pal, platform::BmpStatus& why)
{
    why = status;
    if (status != platform::BmpStatus::Ok)
        return 0;
    try {
        if (const HBITMAP bitmap = adoptBitmap(std::move(dib), Pal))
            return bitmap;
    } catch (const std::bad_alloc&) {
    }
    why = platform::BmpStatus::OutOfMemory;
    return 0;
}

}  // namespace

HBITMAP LoadBMPFromFile(std::string FileName, HPALETTE& Pal)
{
    platform::BmpStatus ignored;
    return lumora::loadBmpFile(FileName, Pal, ignored);
}

bool DeleteObject(HGDIOBJ Obj)
{
    platform::ObjectTable& objects = platform::drawingObjects();
    const platform::DrawingObject* object = objects.find(Obj);
    if (object == nullptr || std::holds_alternative<platform::MemoryDc>(*object))
        return false;
    return objects.erase(Obj);
}

namespace lumora {

bool describeBitmap(HBITMAP bitmap, BitmapDescription& description)
{
    const platform::Dib* dib = findBitmap(bitmap);
    if (dib == nullptr)
        return false;
    description.type = 0;
    description.width = dib->width;
    description.height = dib->height;
    description.widthBytes = std::int32_t(dib->stride);
    description.planes = 1;
    description.bitsPixel = dib->bitsPerPixel;
    description.bits = dib->pixels.data();
    return true;
}

HBITMAP loadBmpFile(const std::string& path, HPALETTE& Pal, platform::BmpStatus& why)
{
    platform::Dib dib;
    return bitmapFrom(platform::readBmpFile(path, dib), dib, Pal, why);
}

HBITMAP loadBmpFromMemory(const std::uint8_t* data, std::size_t size, HPALETTE& Pal)
{
    platform::Dib dib;
    platform::BmpStatus ignored;
    return bitmapFrom(platform::readBmp(data, size, dib), dib, Pal, ignored);
}

const platform::Dib* findBitmap(HBITMAP bitmap)
{
    return platform::drawingObjects().find<platform::Dib>(bitmap);
}

const platform::Palette* findPalette(HPALETTE palette)
{
    return platform::drawingObjects().find<platform::Palette>(palette);
}

HGDIOBJ createMemoryContext(HBITMAP bitmap, HPALETTE palette)
{
    platform::MemoryDc context;
    context.bitmap = bitmap;
    context.palette = palette;
    try {
        if (const platform::Dib* dib = findBitmap(bitmap)) {
            context.width = dib->width;
            context.height = dib->height;
            context.pixels = platform::dibToBgrx(*dib);
        }
        return platform::drawingObjects().insert(std::move(context));
    } catch (const std::bad_alloc&) {
        // Without room for the picture's copy the context shows nothing, as for a picture that
        // could not be loaded; the picture and palette it was to own go.
    }
    DeleteObject(bitmap);
    DeleteObject(palette);
    try {
        return platform::drawingObjects().insert(platform::MemoryDc{});
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

const platform::MemoryDc* findMemoryContext(HGDIOBJ context)
{
    return platform::drawingObjects().find<platform::MemoryDc>(context);
}

bool deleteMemoryContext(HGDIOBJ context)
{
    platform::ObjectTable& objects = platform::drawingObjects();
    const platform::MemoryDc* dc = objects.find<platform::MemoryDc>(context);
    if (dc == nullptr)
        return false;
    const HBITMAP bitmap = dc->bitmap;
    const HPALETTE palette = dc->palette;
    objects.erase(context);
    DeleteObject(bitmap);
    DeleteObject(palette);
    return true;
}

std::size_t liveDrawingObjects()
{
    return platform::drawingObjects().size();
}

}  // namespace lumora
