/*
 * Decodes Windows bitmaps into a Dib, from a file, a block of memory or the image inside an icon.
 * All three ways meet in readDib, which reads the header, checks geometry and format, loads the
 * colour table and then copies or run-length decodes the pixels. Each check comes before the
 * arithmetic or allocation that relies on it. The picture is built in a local Dib and moved to the
 * caller only when everything has succeeded; failures, including lack of memory, come back as a
 * BmpStatus.
 */
#include "platform/image/bmp_reader.h"

#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "platform/image/byte_reader.h"
#include "platform/image/rle_decoder.h"
#include "platform/image/whole_file.h"

namespace platform {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;

enum Compression : std::uint32_t {
    kRgb = 0,
    kRle8 = 1,
    kRle4 = 2,
    kBitFields = 3,
    kAlphaBitFields = 6,
};

// The largest BMP file read: the largest accepted picture plus headers, table and the worst
// RLE overhead (an absolute run spends 2 bytes per 255 pixels, an end of line 2 per row).
constexpr std::uint64_t kMaxFileBytes = kMaxBitmapBytes + kMaxBitmapBytes / 64 + 4 * 1024 * 1024;

// `height` keeps the file's sign, negative for rows stored top-down, until readDib splits it into
// a size and a direction. The masks are in the order red, green, blue, alpha.
struct Header {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t sizeImage = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0};
};

// The sides are unsigned 16-bit values here, so such a picture is never top-down. The header has
// no compression or mask fields; those keep their defaults, meaning plain pixels.
BmpStatus readCoreHeader(ByteReader& in, Header& h)
{
    std::uint16_t width;
    std::uint16_t height;
    if (!in.u16(width) || !in.u16(height) || !in.u16(h.planes) || !in.u16(h.bitsPerPixel))
        return BmpStatus::Truncated;
    h.width = width;
    h.height = height;
    const bool depthKnown =
        h.bitsPerPixel == 1 || h.bitsPerPixel == 4 || h.bitsPerPixel == 8 || h.bitsPerPixel == 24;
    return depthKnown ? BmpStatus::Ok : BmpStatus::UnsupportedFormat;
}

BmpStatus readInfoHeader(ByteReader& in, std::size_t headerStart, Header& h)
{
    // The two resolutions and the count of important colours are read only to move past them.
    std::uint32_t ignored;
    if (!in.i32(h.width) || !in.i32(h.height) || !in.u16(h.planes) || !in.u16(h.bitsPerPixel) ||
        !in.u32(h.compression) || !in.u32(h.sizeImage) || !in.u32(ignored) || !in.u32(ignored) ||
        !in.u32(h.colorsUsed) || !in.u32(ignored))
        return BmpStatus::Truncated;
    const bool bitFields = h.compression == kBitFields || h.compression == kAlphaBitFields;
    // From 52 bytes on the masks belong to the header; a 40-byte header is followed by them.
    const int maskCount = h.size >= 56                  ? 4
                          : h.size >= 52                ? 3
                          : !bitFields                  ? 0
                          : h.compression == kBitFields ? 3
                                                        : 4;
    // After a 40-byte header these reads also move the position past the masks, to where the
    // colour table or packed pixels begin: with the header at 14 and three masks, 14 + 40 + 12 =
    // 66.
    for (int i = 0; i < maskCount; ++i)
        if (!in.u32(h.masks[i]))
            return BmpStatus::Truncated;
    // Passes over the fields of longer headers that are not used. A 40-byte header must not seek,
    // since that would go back to the masks just read.
    if (h.size > 40 && !in.seek(headerStart + std::uint64_t(h.size)))
        return BmpStatus::Truncated;
    if (!bitFields) {
        // Uncompressed deep pixels have fixed layouts whatever the header's mask fields say.
        if (h.bitsPerPixel == 16) {
            // Five bits per colour with the top bit unused.
            h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F, h.masks[3] = 0;
        } else if (h.bitsPerPixel == 32) {
            h.masks[0] = 0xFF0000, h.masks[1] = 0x00FF00, h.masks[2] = 0x0000FF, h.masks[3] = 0;
        } else {
            h.masks[0] = h.masks[1] = h.masks[2] = h.masks[3] = 0;
        }
    } else if (h.compression == kBitFields) {
        // This compression defines three masks only, so a fourth one found in a longer header does
        // not count as alpha.
        h.masks[3] = 0;
    }
    return BmpStatus::Ok;
}

// Run-length data is accepted only for rows stored bottom-up. This is also where odd depths from
// an info header are turned away, since readInfoHeader lets them pass; the shifts by bitsPerPixel
// later in readDib depend on it.
bool formatAccepted(const Header& h, bool topDown)
{
    switch (h.bitsPerPixel) {
        case 1:
        case 24:
            return h.compression == kRgb;
        case 4:
            return h.compression == kRgb || (h.compression == kRle4 && !topDown);
        case 8:
            return h.compression == kRgb || (h.compression == kRle8 && !topDown);
        case 16:
        case 32:
            return h.compression == kRgb || h.compression == kBitFields || h.compression == kAlphaBitFields;
        default:
            return false;
    }
}

// Every pixel of an indexed picture must name an entry of its (possibly short) table.
bool indicesInTable(const Dib& dib)
{
    const std::uint32_t entries = std::uint32_t(dib.colorTable.size());
    const unsigned bpp = dib.bitsPerPixel;
    // A full table has an entry for every value the bits can form, so the pixels need no scan.
    if (entries >= (1u << bpp))
        return true;
    const unsigned perByte = 8 / bpp;
    const std::uint8_t mask = std::uint8_t((1u << bpp) - 1);
    for (std::int32_t y = 0; y < dib.height; ++y) {
        const std::uint8_t* row = dib.row(y);
        for (std::int32_t x = 0; x < dib.width; ++x) {
            // The leftmost pixel sits in the highest bits: at 4 bits per pixel x = 0 shifts by 4
            // and x = 1 by 0. The depth must be 1, 4 or 8.
            const unsigned shift = 8 - bpp * (unsigned(x) % perByte + 1);
            if (((row[unsigned(x) / perByte] >> shift) & mask) >= entries)
                return false;
        }
    }
    return true;
}

// Cannot be mistaken for an offset from a file, as those have only 32 bits.
constexpr std::uint64_t kPackedPixels = ~std::uint64_t(0);

// Decodes the device-independent bitmap whose header starts at `headerStart`. Its pixels begin
// at `pixelOffset`, or right after the colour table when that is kPackedPixels. In an icon the
// header's height counts the colour image and the mask below it; only the colour image is read.
// `pixelEnd` receives the end of uncompressed pixel data.
BmpStatus readDib(const std::uint8_t* data, std::size_t size, std::size_t headerStart,
                  std::uint64_t pixelOffset, bool iconHeight, Dib& out, std::uint64_t& pixelEnd)
{
    // The reader covers the whole block, so its positions compare directly with pixelOffset, which
    // also counts from the start of the data.
    ByteReader in(data, size);
    Header h;
    if (!in.seek(headerStart) || !in.u32(h.size))
        return BmpStatus::Truncated;
    const bool core = h.size == kCoreHeaderSize;
    BmpStatus header = BmpStatus::UnknownHeader;
    if (core)
        header = readCoreHeader(in, h);
    else if (h.size == 40 || h.size == 52 || h.size == 56 || h.size == 108 || h.size == 124)
        header = readInfoHeader(in, headerStart, h);
    if (header != BmpStatus::Ok)
        return header;

    if (h.planes != 1 || h.width <= 0 || h.height == 0)
        return BmpStatus::BadGeometry;
    // The smallest 32-bit value has no positive counterpart, so it must be refused before the
    // height is negated below.
    if (h.width > kMaxBitmapSide || h.height == std::numeric_limits<std::int32_t>::min())
        return BmpStatus::TooLarge;
    if (iconHeight) {
        // A height of 64 stands for 32 rows of colour and 32 of mask. Negative heights end here
        // too, so an icon's image is always bottom-up.
        if (h.height < 2)
            return BmpStatus::BadGeometry;
        // Run-length data is refused in icons: the mask is found from the end of the pixels, which
        // readDib reports only for uncompressed ones.
        if (h.compression != kRgb && h.compression != kBitFields)
            return BmpStatus::UnsupportedFormat;
        h.height /= 2;
    }
    const bool topDown = h.height < 0;
    const std::int32_t height = topDown ? -h.height : h.height;
    // Counts 4 bytes per pixel whatever the depth, so 8192 by 8192 weighs 256 MiB even at 1 bit
    // per pixel. The product is formed in 64 bits to keep it from overflowing.
    if (height > kMaxBitmapSide || std::uint64_t(h.width) * std::uint64_t(height) * 4 > kMaxBitmapBytes)
        return BmpStatus::TooLarge;
    if (!formatAccepted(h, topDown))
        return BmpStatus::UnsupportedFormat;

    Dib dib;
    dib.width = h.width;
    dib.height = height;
    dib.topDownInFile = topDown;
    dib.bitsPerPixel = h.bitsPerPixel;
    dib.stride = std::uint32_t(dibStride(std::uint64_t(h.width), h.bitsPerPixel));
    dib.redMask = h.masks[0];
    dib.greenMask = h.masks[1];
    dib.blueMask = h.masks[2];
    dib.alphaMask = h.masks[3];

    if (h.bitsPerPixel <= 8) {
        const std::uint32_t full = 1u << h.bitsPerPixel;
        // A core header has no colour count, and a count of 0 means a full table. At 4 bits per
        // pixel that is 16 entries: 48 bytes after a core header, 64 after an info header.
        const std::uint32_t entries = (core || h.colorsUsed == 0) ? full : h.colorsUsed;
        if (entries > full)
            return BmpStatus::BadColorTable;
        const std::uint32_t entrySize = core ? 3 : 4;
        const std::uint8_t* table = in.bytes(std::uint64_t(entries) * entrySize);
        if (table == nullptr)
            return BmpStatus::Truncated;
        dib.colorTable.resize(entries);
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::uint8_t* e = table + std::size_t(i) * entrySize;
            // The file stores blue, green, red; the fourth byte of the longer entries is reserved
            // and replaced by 0.
            dib.colorTable[i] = RgbQuad{e[0], e[1], e[2], 0};
        }
    }
    if (pixelOffset == kPackedPixels)
        pixelOffset = in.position();
    // The pixels may not overlap the headers or the colour table.
    if (pixelOffset < in.position())
        return BmpStatus::BadPixelOffset;
    // Keeps the subtraction for `available` from wrapping around.
    if (pixelOffset > size)
        return BmpStatus::Truncated;

    const std::uint64_t pixelBytes = std::uint64_t(dib.stride) * std::uint64_t(height);
    const std::uint64_t available = size - pixelOffset;
    if (h.compression == kRle8 || h.compression == kRle4) {
        // Without a stated size the coded data may run to the end of the block.
        std::uint64_t coded = available;
        if (h.sizeImage != 0) {
            if (h.sizeImage > available)
                return BmpStatus::Truncated;
            coded = h.sizeImage;
        }
        // Starts every pixel at index 0, before the coded data is applied.
        dib.pixels.assign(std::size_t(pixelBytes), 0);
        if (!decodeRle(data + pixelOffset, std::size_t(coded), h.compression == kRle4, dib))
            return BmpStatus::BadRunLength;
    } else {
        // The row layout fixes the size of uncompressed pixels; biSizeImage is not needed.
        if (pixelBytes > available)
            return BmpStatus::Truncated;
        dib.pixels.resize(std::size_t(pixelBytes));
        const std::uint8_t* source = data + pixelOffset;
        for (std::int32_t y = 0; y < height; ++y) {
            // Row 0 of the Dib is the top of the picture: for 3 rows stored bottom-up it comes
            // from file row 2, row 1 from 1 and row 2 from 0.
            const std::int32_t fileRow = topDown ? y : height - 1 - y;
            std::memcpy(dib.row(y), source + std::size_t(fileRow) * dib.stride, dib.stride);
        }
        pixelEnd = pixelOffset + pixelBytes;
    }
    // Comes after both branches, so run-length pictures are checked as well, including the pixels
    // left at 0.
    if (h.bitsPerPixel <= 8 && !indicesInTable(dib))
        return BmpStatus::IndexOutsideTable;
    out = std::move(dib);
    return BmpStatus::Ok;
}

// Decoding allocates as much as the picture needs, which may be more than there is.
template <class Decode>
BmpStatus withinMemory(Decode decode)
{
    // Only bad_alloc is turned into a status; any other exception passes through. The half-built
    // Dib is released on the way out, and the caller's stays as it was.
    try {
        return decode();
    } catch (const std::bad_alloc&) {
        return BmpStatus::OutOfMemory;
    }
}

}  // namespace

// The texts are predicates, to be put after the name of the file. The return after the switch
// answers for values outside the enumeration.
const char* describeBmpStatus(BmpStatus status)
{
    switch (status) {
        case BmpStatus::Ok:
            return "is a valid BMP file";
        case BmpStatus::CannotOpen:
            return "cannot be opened";
        case BmpStatus::NotARegularFile:
            return "is not a regular file";
        case BmpStatus::FileTooLarge:
            return "is larger than any BMP file read";
        case BmpStatus::ReadFailed:
            return "cannot be read";
        case BmpStatus::OutOfMemory:
            return "does not fit in memory";
        case BmpStatus::NotABmp:
            return "is not a BMP file";
        case BmpStatus::Truncated:
            return "ends before its headers, colour table or pixels do";
        case BmpStatus::UnknownHeader:
            return "has a header of an unknown size";
        case BmpStatus::BadGeometry:
            return "has a zero size, a negative width or other than one colour plane";
        case BmpStatus::TooLarge:
            return "holds a picture larger than 32768 pixels a side or 256 MiB";
        case BmpStatus::UnsupportedFormat:
            return "has a depth, compression or row order that is not read";
        case BmpStatus::BadPixelOffset:
            return "has its pixels inside its headers or colour table";
        case BmpStatus::BadColorTable:
            return "has more colours in its table than its depth can index";
        case BmpStatus::BadRunLength:
            return "has run-length data that leaves the picture or never ends";
        case BmpStatus::IndexOutsideTable:
            return "has a pixel outside its colour table";
    }
    return "cannot be read";
}

BmpStatus readBmp(const std::uint8_t* data, std::size_t size, Dib& out)
{
    ByteReader in(data, size);
    std::uint16_t magic;
    std::uint32_t pixelOffset;
    if (!in.u16(magic))
        return BmpStatus::Truncated;
    // The bytes "BM" read as a little-endian 16-bit value.
    if (magic != 0x4D42)
        return BmpStatus::NotABmp;
    // Skips the stated file size and the reserved fields; the actual size of the data is what
    // bounds the reads.
    if (!in.skip(8) || !in.u32(pixelOffset))
        return BmpStatus::Truncated;
    std::uint64_t pixelEnd = 0;
    return withinMemory(
        [&] { return readDib(data, size, kFileHeaderSize, pixelOffset, false, out, pixelEnd); });
}

// The block starts at the header, without a file header, and the mask follows the colour pixels.
// For 32 by 32 pixels at 32 bits after a 40-byte header, maskOffset is 40 + 32 * 128 = 4136. On
// failure it is left unchanged.
BmpStatus readIconDib(const std::uint8_t* data, std::size_t size, Dib& out, std::size_t& maskOffset)
{
    std::uint64_t pixelEnd = 0;
    const BmpStatus status =
        withinMemory([&] { return readDib(data, size, 0, kPackedPixels, true, out, pixelEnd); });
    if (status == BmpStatus::Ok)
        maskOffset = std::size_t(pixelEnd);
    return status;
}

BmpStatus readBmpFile(const std::string& path, Dib& out)
{
    std::string content;
    FileStatus file = FileStatus::Ok;
    // Reading the file allocates too, before readBmp's own guard against lack of memory is in
    // place.
    try {
        file = readWholeFile(path, kMaxFileBytes, content);
    } catch (const std::bad_alloc&) {
        return BmpStatus::OutOfMemory;
    }
    switch (file) {
        case FileStatus::Ok:
            return readBmp(reinterpret_cast<const std::uint8_t*>(content.data()), content.size(), out);
        case FileStatus::CannotOpen:
            return BmpStatus::CannotOpen;
        case FileStatus::NotARegularFile:
            return BmpStatus::NotARegularFile;
        case FileStatus::TooLarge:
            return BmpStatus::FileTooLarge;
        case FileStatus::ReadFailed:
            break;
    }
    return BmpStatus::ReadFailed;
}

}  // namespace platform
