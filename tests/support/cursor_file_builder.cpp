/*
 * Builds Xcursor files and animated cursors in the RIFF format from plain descriptions, as bytes
 * in memory. An Xcursor file is a header, a table with the position of each image, then the image
 * chunks, so positions are computed before a chunk is written. An animated cursor is nested the
 * other way: inner chunks are finished first, because each chunk states its size ahead of its
 * body. Both are made of 32-bit words, low byte first.
 */
#include "tests/support/cursor_file_builder.h"

#include <string>

namespace bitmap_tests {
namespace {

constexpr std::uint32_t kImageType = 0xfffd0002;
constexpr std::uint32_t kImageHeaderBytes = 36;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(v >> shift));
}

void putImageChunk(std::vector<std::uint8_t>& out, const XcursorImageContents& image)
{
    // These nine words are the 36 bytes that kImageHeaderBytes states; a word added here must
    // change it too.
    for (std::uint32_t v : {kImageHeaderBytes, kImageType, image.nominalSize, 1u, image.width, image.height,
                            image.hotX, image.hotY, image.delay})
        put32(out, v);
    // One factor is widened first, so the product is not cut to 32 bits. An argb that is not empty
    // must hold this many values.
    const std::size_t count = std::size_t(image.width) * image.height;
    for (std::size_t i = 0; i < count; ++i) put32(out, image.argb.empty() ? image.fill : image.argb[i]);
}

// Must match what putImageChunk writes, or the positions in the table go wrong: a 2 by 2 image
// takes 36 + 16 = 52 bytes.
std::size_t chunkBytes(const XcursorImageContents& image)
{
    return kImageHeaderBytes + 4 * std::size_t(image.width) * image.height;
}

void putHeader(std::vector<std::uint8_t>& out, std::size_t entries)
{
    for (std::uint32_t v : {0x72756358u, 16u, 0x10000u, std::uint32_t(entries)}) put32(out, v);
}

// The stated size leaves out the padding byte that keeps chunks on even positions: a body of 5
// bytes says 5 but takes 6. The id needs at least four characters.
void putChunk(std::vector<std::uint8_t>& out, const char* id, const std::vector<std::uint8_t>& body)
{
    out.insert(out.end(), id, id + 4);
    put32(out, std::uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0)
        out.push_back(0);
}

std::vector<std::uint8_t> words(const std::vector<std::uint32_t>& values)
{
    std::vector<std::uint8_t> out;
    for (std::uint32_t v : values) put32(out, v);
    return out;
}

}  // namespace

std::vector<std::uint8_t> buildXcursor(const std::vector<XcursorImageContents>& images)
{
    std::vector<std::uint8_t> out;
    putHeader(out, images.size());
    // The header takes 16 bytes and each table entry three words, so with two images the first
    // chunk is at 40.
    std::size_t position = 16 + 12 * images.size();
    for (const XcursorImageContents& image : images) {
        for (std::uint32_t v : {kImageType, image.nominalSize, std::uint32_t(position)}) put32(out, v);
        position += chunkBytes(image);
    }
    for (const XcursorImageContents& image : images) putImageChunk(out, image);
    return out;
}

std::vector<std::uint8_t> buildXcursorSharingOneImage(const XcursorImageContents& image, std::size_t entries)
{
    std::vector<std::uint8_t> out;
    putHeader(out, entries);
    // Each entry gets this same position, since just one chunk is written.
    const std::uint32_t position = std::uint32_t(16 + 12 * entries);
    for (std::size_t i = 0; i < entries; ++i)
        for (std::uint32_t v : {kImageType, image.nominalSize, position}) put32(out, v);
    putImageChunk(out, image);
    return out;
}

std::vector<std::uint8_t> buildAni(const AniContents& contents)
{
    // Zero means the real number of frames; another value is written as given, even if it differs
    // from the frames stored.
    const std::uint32_t frames =
        contents.frameCount != 0 ? contents.frameCount : std::uint32_t(contents.frames.size());
    const std::uint32_t steps = contents.steps != 0 ? contents.steps : frames;
    std::vector<std::uint8_t> body;
    body.insert(body.end(), {'A', 'C', 'O', 'N'});
    // The last word holds flags: bit 0 for frames in icon format, bit 1 when a sequence chunk
    // follows.
    putChunk(body, "anih",
             words({36, frames, steps, 0, 0, 0, 0, contents.defaultRate,
                    (contents.iconFrames ? 1u : 0u) | (contents.sequence.empty() ? 0u : 2u)}));
    if (!contents.rates.empty())
        putChunk(body, "rate", words(contents.rates));
    if (!contents.sequence.empty())
        putChunk(body, "seq ", words(contents.sequence));
    // The list's type is the start of its body, so it counts in the chunk's size.
    std::vector<std::uint8_t> list{'f', 'r', 'a', 'm'};
    for (const std::vector<std::uint8_t>& frame : contents.frames) putChunk(list, "icon", frame);
    putChunk(body, "LIST", list);
    std::vector<std::uint8_t> out;
    putChunk(out, "RIFF", body);
    return out;
}

}  // namespace bitmap_tests
