#include "platform/image/icon_reader.h"

#include <algorithm>
#include <utility>

#include "platform/image/bmp_reader.h"
#include "platform/image/byte_reader.h"
#include "platform/image/dib_to_bgrx.h"

namespace platform {

namespace {

constexpr std::uint16_t kIconType = 1;
constexpr std::uint16_t kCursorType = 2;
constexpr std::size_t kEntrySize = 16;

struct Entry {
    std::uint16_t hotX = 0;  // colour planes in an icon
    std::uint16_t hotY = 0;  // bits per pixel in an icon
    std::uint32_t bytes = 0;
    std::uint32_t offset = 0;
};

bool readEntry(ByteReader& in, Entry& e)
{
    return in.skip(4) && in.u16(e.hotX) && in.u16(e.hotY) && in.u32(e.bytes) && in.u32(e.offset);
}

// An entry whose picture may be taken, with the size and depth its bitmap header states.
struct Candidate {
    Entry entry;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 0;
};

bool isPng(const std::uint8_t* picture, std::uint32_t bytes)
{
    static constexpr std::uint8_t kPngSignature[4] = {0x89, 'P', 'N', 'G'};
    return bytes >= 4 && std::equal(kPngSignature, kPngSignature + 4, picture);
}

// Reads the bitmap header of an entry's picture, without its pixels. False for a picture that
// lies outside the file, is stored as PNG, or whose size is no icon size or larger than read.
bool peekPicture(const std::uint8_t* data, std::size_t size, const Entry& e, Candidate& out)
{
    if (e.offset > size || e.bytes > size - e.offset || isPng(data + e.offset, e.bytes))
        return false;
    ByteReader in(data + e.offset, e.bytes);
    std::uint32_t headerSize;
    std::int32_t width;
    std::int32_t height;
    std::uint16_t planes;
    std::uint16_t bitsPerPixel;
    if (!in.u32(headerSize))
        return false;
    if (headerSize == 12) {
        std::uint16_t w;
        std::uint16_t h;
        if (!in.u16(w) || !in.u16(h) || !in.u16(planes) || !in.u16(bitsPerPixel))
            return false;
        width = w;
        height = h;
    } else if (!in.i32(width) || !in.i32(height) || !in.u16(planes) || !in.u16(bitsPerPixel)) {
        return false;
    }
    // The header's height counts the colour image and the mask below it.
    if (width <= 0 || width > kMaxIconSide || height < 2 || height / 2 > kMaxIconSide)
        return false;
    out.entry = e;
    out.width = width;
    out.height = height / 2;
    out.bitsPerPixel = bitsPerPixel;
    return true;
}

// The entries of the directory whose pictures may be taken. False for a malformed or
// oversized directory.
bool readDirectory(const std::uint8_t* data, std::size_t size, bool& cursor, std::vector<Candidate>& out)
{
    ByteReader in(data, size);
    std::uint16_t reserved;
    std::uint16_t type;
    std::uint16_t count;
    if (!in.u16(reserved) || !in.u16(type) || !in.u16(count) || reserved != 0 ||
        (type != kIconType && type != kCursorType) || count == 0 || count > kMaxIconEntries ||
        std::uint64_t(count) * kEntrySize > in.remaining())
        return false;
    cursor = type == kCursorType;
    out.clear();
    for (std::uint16_t i = 0; i < count; ++i) {
        Entry e;
        Candidate c;
        if (!readEntry(in, e))
            return false;
        if (peekPicture(data, size, e, c))
            out.push_back(c);
    }
    return true;
}

std::vector<PictureSize> sizesOf(const std::vector<Candidate>& candidates)
{
    std::vector<PictureSize> sizes;
    sizes.reserve(candidates.size());
    for (const Candidate& c : candidates) sizes.push_back(PictureSize{c.width, c.height, c.bitsPerPixel});
    return sizes;
}

// The picture of one entry, or false when it is no readable bitmap.
bool decodePicture(const std::uint8_t* data, const Entry& e, bool cursor, IconPicture& out)
{
    const std::uint8_t* picture = data + e.offset;
    Dib dib;
    std::size_t maskOffset = 0;
    if (readIconDib(picture, e.bytes, dib, maskOffset) != BmpStatus::Ok)
        return false;
    const std::size_t maskStride = std::size_t(dibStride(std::uint64_t(dib.width), 1));
    const std::size_t maskBytes = maskStride * std::size_t(dib.height);
    // Some writers leave the mask out of 32-bit pictures, whose alpha says everything.
    const bool hasMask = maskOffset <= e.bytes && maskBytes <= e.bytes - maskOffset;
    if (!hasMask && dib.bitsPerPixel != 32)
        return false;

    std::vector<std::uint32_t> argb = dibToBgrx(dib);
    bool alphaUsed = false;
    if (dib.bitsPerPixel == 32 && dib.alphaMask == 0) {
        for (std::int32_t y = 0; y < dib.height; ++y) {
            const std::uint8_t* row = dib.row(y);
            for (std::int32_t x = 0; x < dib.width; ++x) {
                const std::uint32_t alpha = row[std::size_t(x) * 4 + 3];
                argb[std::size_t(y) * std::size_t(dib.width) + std::size_t(x)] |= alpha << 24;
                alphaUsed = alphaUsed || alpha != 0;
            }
        }
    }
    if (!alphaUsed) {
        if (!hasMask)
            return false;
        // The mask is stored bottom-up; a set bit marks a transparent pixel.
        for (std::int32_t y = 0; y < dib.height; ++y) {
            const std::uint8_t* mask = picture + maskOffset + std::size_t(dib.height - 1 - y) * maskStride;
            std::uint32_t* row = argb.data() + std::size_t(y) * std::size_t(dib.width);
            for (std::int32_t x = 0; x < dib.width; ++x) {
                const bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
                row[x] = transparent ? 0 : (row[x] & 0x00FFFFFF) | 0xFF000000u;
            }
        }
    }
    out.width = dib.width;
    out.height = dib.height;
    out.cursor = cursor;
    out.hotX = cursor ? std::min<std::int32_t>(e.hotX, dib.width - 1) : 0;
    out.hotY = cursor ? std::min<std::int32_t>(e.hotY, dib.height - 1) : 0;
    out.argb = std::move(argb);
    return true;
}

}  // namespace

bool readCursorPicture(const std::uint8_t* data, std::size_t size, std::int32_t side, IconPicture& out)
{
    bool cursor = false;
    std::vector<Candidate> candidates;
    if (!readDirectory(data, size, cursor, candidates) || candidates.empty())
        return false;
    return decodePicture(data, candidates[nearestCursorSize(sizesOf(candidates), side)].entry, cursor, out);
}

bool readIconPictures(const std::uint8_t* data, std::size_t size, std::vector<IconPicture>& out)
{
    bool cursor = false;
    std::vector<Candidate> candidates;
    if (!readDirectory(data, size, cursor, candidates))
        return false;
    const std::vector<PictureSize> sizes = sizesOf(candidates);
    std::vector<IconPicture> pictures;
    const PictureSize* previous = nullptr;
    takeIconSizes(sizes, [&](std::size_t i) {
        // Only the best of each size is tried.
        const bool seen =
            previous != nullptr && previous->width == sizes[i].width && previous->height == sizes[i].height;
        previous = &sizes[i];
        IconPicture picture;
        if (seen || !decodePicture(data, candidates[i].entry, cursor, picture))
            return false;
        pictures.push_back(std::move(picture));
        return true;
    });
    if (pictures.empty())
        return false;
    out = std::move(pictures);
    return true;
}

}  // namespace platform
