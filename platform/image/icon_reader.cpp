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

// The picture of one entry, or false when it is no readable bitmap.
bool decodePicture(const std::uint8_t* data, std::size_t size, const Entry& e, bool cursor, IconPicture& out)
{
    if (e.offset > size || e.bytes > size - e.offset)
        return false;
    const std::uint8_t* picture = data + e.offset;
    static constexpr std::uint8_t kPngSignature[4] = {0x89, 'P', 'N', 'G'};
    if (e.bytes >= 4 && std::equal(kPngSignature, kPngSignature + 4, picture))
        return false;
    Dib dib;
    std::size_t maskOffset = 0;
    if (!readIconDib(picture, e.bytes, dib, maskOffset))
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

bool readIconFile(const std::uint8_t* data, std::size_t size, IconPicture& out)
{
    ByteReader in(data, size);
    std::uint16_t reserved;
    std::uint16_t type;
    std::uint16_t count;
    if (!in.u16(reserved) || !in.u16(type) || !in.u16(count) || reserved != 0 ||
        (type != kIconType && type != kCursorType) || count == 0 ||
        std::uint64_t(count) * kEntrySize > in.remaining())
        return false;
    const bool cursor = type == kCursorType;
    bool found = false;
    IconPicture best;
    for (std::uint16_t i = 0; i < count; ++i) {
        Entry e;
        if (!readEntry(in, e))
            return false;
        IconPicture candidate;
        if (!decodePicture(data, size, e, cursor, candidate))
            continue;
        const std::int64_t area = std::int64_t(candidate.width) * candidate.height;
        const std::int64_t bestArea = std::int64_t(best.width) * best.height;
        if (!found || area > bestArea) {
            best = std::move(candidate);
            found = true;
        }
    }
    if (!found)
        return false;
    out = std::move(best);
    return true;
}

}  // namespace platform
