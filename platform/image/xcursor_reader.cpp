/*
 * Reads cursor pictures from an Xcursor file in two stages: the table of contents and image
 * headers are checked first, and pixels are decoded only for the pictures chosen. One entry point
 * returns the animation frames of the nominal size nearest to a wanted side, the other one picture
 * for each nominal size under the icon cap. Both build their results aside and write `out` only on
 * success.
 */
#include "platform/image/xcursor_reader.h"

#include <algorithm>
#include <utility>

#include "platform/image/byte_reader.h"
#include "platform/image/picture_sizes.h"

namespace platform {

namespace {

constexpr std::uint32_t kMagic = 0x72756358;  // "Xcur"
constexpr std::uint32_t kFileHeaderBytes = 16;
constexpr std::uint32_t kTocEntryBytes = 12;
constexpr std::uint32_t kImageType = 0xfffd0002;
constexpr std::uint32_t kImageHeaderBytes = 36;

// The nominal size is a label that groups images; the real width and height are in the image's own
// header.
struct TocEntry {
    std::uint32_t type = 0;
    std::uint32_t nominalSize = 0;
    std::uint32_t position = 0;
};

// An image chunk checked against the file, its pixels not yet read.
struct ImageHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t hotX = 0;
    std::uint32_t hotY = 0;
    std::uint32_t delay = 0;
    // Offset of the first pixel from the start of the file; it is valid only with the same data
    // that peekImage checked.
    std::size_t pixelsAt = 0;
};

// The image entries of the table of contents; false for a malformed or oversized one.
bool readToc(const std::uint8_t* data, std::size_t size, std::vector<TocEntry>& out)
{
    ByteReader in(data, size);
    std::uint32_t magic;
    std::uint32_t headerBytes;
    std::uint32_t version;
    std::uint32_t count;
    // The seek must come before the remaining() test, which then counts only bytes after the
    // header. A longer header is stepped over by its stated length, and the product is taken in 64
    // bits so it cannot wrap.
    if (!in.u32(magic) || !in.u32(headerBytes) || !in.u32(version) || !in.u32(count) || magic != kMagic ||
        headerBytes < kFileHeaderBytes || !in.seek(headerBytes) || count > kMaxXcursorEntries ||
        std::uint64_t(count) * kTocEntryBytes > in.remaining())
        return false;
    out.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        TocEntry e;
        if (!in.u32(e.type) || !in.u32(e.nominalSize) || !in.u32(e.position))
            return false;
        // Entries of other types are passed over, so a well-formed table without images gives true
        // and an empty list.
        if (e.type == kImageType)
            out.push_back(e);
    }
    return true;
}

// The header of the image an entry points at; false when it is no image of that size, is no
// cursor picture size, or its pixels lie outside the file.
bool peekImage(const std::uint8_t* data, std::size_t size, const TocEntry& e, ImageHeader& out)
{
    ByteReader in(data, size);
    std::uint32_t headerBytes;
    std::uint32_t type;
    std::uint32_t nominalSize;
    std::uint32_t version;
    ImageHeader h;
    if (!in.seek(e.position) || !in.u32(headerBytes) || !in.u32(type) || !in.u32(nominalSize) ||
        !in.u32(version) || !in.u32(h.width) || !in.u32(h.height) || !in.u32(h.hotX) || !in.u32(h.hotY) ||
        !in.u32(h.delay))
        return false;
    // The nominal size must agree with the entry that led here. The sides are capped at 256, and
    // remaining() counts from just after the header fields, so at most 256 × 256 × 4 = 262144
    // bytes are asked for, and they are known to be there.
    if (headerBytes < kImageHeaderBytes || type != kImageType || nominalSize != e.nominalSize ||
        h.width == 0 || h.height == 0 || h.width > std::uint32_t(kMaxIconSide) ||
        h.height > std::uint32_t(kMaxIconSide) || std::uint64_t(h.width) * h.height * 4 > in.remaining())
        return false;
    h.pixelsAt = in.position();
    out = h;
    return true;
}

std::size_t areaOf(const ImageHeader& h)
{
    return std::size_t(h.width) * std::size_t(h.height);
}

// Xcursor stores premultiplied alpha; the pictures here do not.
IconPicture decodeImage(const std::uint8_t* data, const ImageHeader& h)
{
    IconPicture picture;
    picture.width = std::int32_t(h.width);
    picture.height = std::int32_t(h.height);
    picture.cursor = true;
    // A hot spot outside the picture is moved to its edge: 40 in a picture 32 wide becomes 31.
    picture.hotX = std::int32_t(std::min(h.hotX, h.width - 1));
    picture.hotY = std::int32_t(std::min(h.hotY, h.height - 1));
    picture.argb.resize(areaOf(h));
    const std::uint8_t* p = data + h.pixelsAt;
    for (std::uint32_t& pixel : picture.argb) {
        const std::uint32_t b = p[0];
        const std::uint32_t g = p[1];
        const std::uint32_t r = p[2];
        const std::uint32_t a = p[3];
        p += 4;
        // A fully transparent pixel has no colour to recover, and dividing by its alpha would be a
        // division by zero.
        if (a == 0) {
            pixel = 0;
            continue;
        }
        // Dividing by alpha restores the colour: 64 at alpha 128 gives 64 × 255 / 128 = 127. A
        // colour above its alpha would exceed 255 and spill into the next channel, so it is
        // capped: 200 at alpha 100 gives 510, stored as 255.
        pixel = a << 24 | std::min<std::uint32_t>(255, r * 255 / a) << 16 |
                std::min<std::uint32_t>(255, g * 255 / a) << 8 | std::min<std::uint32_t>(255, b * 255 / a);
    }
    return picture;
}

}  // namespace

// Looks at the magic number only; a file that passes may still be refused by the readers below.
bool isXcursorFile(const std::uint8_t* data, std::size_t size)
{
    ByteReader in(data, size);
    std::uint32_t magic;
    return in.u32(magic) && magic == kMagic;
}

bool readXcursorFrames(const std::uint8_t* data, std::size_t size, std::int32_t side,
                       std::vector<CursorFrame>& out)
{
    std::vector<TocEntry> entries;
    if (!readToc(data, size, entries) || entries.empty())
        return false;
    // The nominal size stands for the picture's: a file's frames of one size may differ.
    std::vector<PictureSize> nominal;
    nominal.reserve(entries.size());
    for (const TocEntry& e : entries) {
        // Capped so that a huge nominal size does not turn negative in the cast.
        const auto n = std::int32_t(std::min<std::uint32_t>(e.nominalSize, std::uint32_t(INT32_MAX)));
        nominal.push_back(PictureSize{n, n, 0});
    }
    // The list is not empty here, so the index is valid. The size is taken from the entry itself,
    // uncapped, because the loop below compares it with the raw values.
    const std::uint32_t chosen = entries[nearestCursorSize(nominal, side)].nominalSize;

    std::vector<ImageHeader> headers;
    std::size_t pixels = 0;
    for (const TocEntry& e : entries) {
        if (e.nominalSize != chosen)
            continue;
        ImageHeader h;
        // One bad frame rejects the whole file instead of leaving a gap in the animation. `pixels`
        // never exceeds its cap, so the subtraction cannot wrap.
        if (headers.size() == kMaxCursorFrames || !peekImage(data, size, e, h) ||
            areaOf(h) > kMaxCursorFramePixels - pixels)
            return false;
        pixels += areaOf(h);
        headers.push_back(h);
    }
    std::vector<CursorFrame> frames;
    frames.reserve(headers.size());
    // Decoding waits until all frames have passed the checks. A single frame gets delay 0, as
    // there is nothing to switch to.
    for (const ImageHeader& h : headers)
        frames.push_back(CursorFrame{decodeImage(data, h), headers.size() > 1 ? h.delay : 0});
    out = std::move(frames);
    return true;
}

bool readXcursorSizes(const std::uint8_t* data, std::size_t size, std::vector<IconPicture>& out)
{
    std::vector<TocEntry> entries;
    if (!readToc(data, size, entries))
        return false;
    // The first entry of each nominal size, and its picture's header.
    std::vector<std::pair<std::uint32_t, ImageHeader>> sizes;
    for (const TocEntry& e : entries) {
        const bool seen =
            std::any_of(sizes.begin(), sizes.end(), [&](const auto& s) { return s.first == e.nominalSize; });
        if (seen)
            continue;
        // The size is recorded even if its header proves bad, so later entries of that size are
        // not tried.
        sizes.emplace_back(e.nominalSize, ImageHeader{});
        if (!peekImage(data, size, e, sizes.back().second))
            sizes.back().second.width = 0;
    }
    // Kept parallel to `sizes`, so an index means the same in both. Bad headers stay in as width
    // 0, which iconSizeOrder drops.
    std::vector<PictureSize> offered;
    offered.reserve(sizes.size());
    for (const auto& entry : sizes)
        offered.push_back(
            PictureSize{std::int32_t(entry.second.width), std::int32_t(entry.second.height), 0});
    std::vector<IconPicture> pictures;
    takeIconSizes(offered, [&](std::size_t i) {
        pictures.push_back(decodeImage(data, sizes[i].second));
        // Decoding a checked header cannot be refused, so each picture offered counts against the
        // pixel cap.
        return true;
    });
    if (pictures.empty())
        return false;
    out = std::move(pictures);
    return true;
}

}  // namespace platform
