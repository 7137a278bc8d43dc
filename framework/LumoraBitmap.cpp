/*
 * Turns BMP data into drawing objects that callers hold by handle. Both loaders end in
 * adoptBitmap, which puts the picture and a palette into the one table behind
 * platform::drawingObjects(); lookups and deletions go through the same table. A memory context
 * ties the two handles to a converted copy of the pixels, and deleting it deletes all three
 * objects.
 */
#include "framework/LumoraBitmap.h"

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

HBITMAP adoptBitmap(platform::Dib dib, HPALETTE& Pal)
{
    // Bits per pixel × colour planes; our bitmaps have one plane.
    const std::uint32_t depth = dib.bitsPerPixel;
    // Above 8 bits per pixel the halftone palette stands in for a colour table. This must come
    // before the insert below, which moves dib away.
    platform::Palette palette = depth > 8 ? platform::halftonePalette() : paletteFromColorTable(dib);
    platform::ObjectTable& objects = platform::drawingObjects();
    const HBITMAP bitmap = objects.insert(std::move(dib));
    // Pal is left untouched when the bitmap cannot be stored, as when reading fails.
    if (bitmap == 0)
        return 0;
    // Like the platform's palette creation, a palette that cannot be made gives 0.
    Pal = objects.insert(std::move(palette));
    return bitmap;
}

}  // namespace

HBITMAP LoadBMPFromFile(std::string FileName, HPALETTE& Pal)
{
    platform::Dib dib;
    if (!platform::readBmpFile(FileName, dib))
        return 0;
    return adoptBitmap(std::move(dib), Pal);
}

bool DeleteObject(HGDIOBJ Obj)
{
    platform::ObjectTable& objects = platform::drawingObjects();
    const platform::DrawingObject* object = objects.find(Obj);
    // A memory context is refused here because it also answers for a bitmap and a palette;
    // deleteMemoryContext releases them together.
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
    // Points into the stored picture, not at a copy, so it must not be used once the bitmap is
    // deleted.
    description.bits = dib->pixels.data();
    return true;
}

HBITMAP loadBmpFromMemory(const std::uint8_t* data, std::size_t size, HPALETTE& Pal)
{
    platform::Dib dib;
    if (!platform::readBmp(data, size, dib))
        return 0;
    return adoptBitmap(std::move(dib), Pal);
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
    // The pixels are converted once, here. With an unknown bitmap the context is still created,
    // keeping its default size and pixels.
    if (const platform::Dib* dib = findBitmap(bitmap)) {
        context.width = dib->width;
        context.height = dib->height;
        context.pixels = platform::dibToBgrx(*dib);
    }
    return platform::drawingObjects().insert(std::move(context));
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
    // Both handles are copied out first, since dc points into the table entry that erase destroys.
    const HBITMAP bitmap = dc->bitmap;
    const HPALETTE palette = dc->palette;
    objects.erase(context);
    DeleteObject(bitmap);
    DeleteObject(palette);
    return true;
}

// Counts bitmaps, palettes and contexts alike: a loaded picture with its palette adds 2, a context
// on them makes 3, and deleteMemoryContext takes all 3 away.
std::size_t liveDrawingObjects()
{
    return platform::drawingObjects().size();
}

}  // namespace lumora
