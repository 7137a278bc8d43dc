/*
 * Turns a picture recipe into the bytes of a BMP file, and packs several such pictures into one
 * icon or cursor file. The pixels are encoded first, because the header states sizes that depend
 * on their length; then file header, info header, masks, colour table and pixels are appended in
 * that order. The icon builder reuses the finished BMP and cuts off its file header. Numbers are
 * written byte by byte, low byte first, whatever the host's byte order. The recipe is not checked:
 * its pixels must hold width times height values.
 */
#include "tests/support/bmp_builder.h"

#include <cstdio>
#include <memory>

namespace bitmap_tests {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Runs of two or more equal pixels become encoded runs, the rest absolute runs (or single
// encoded pixels where an absolute run would be shorter than 3).
void encodeRleLine(const std::uint32_t* line, std::int32_t width, bool fourBit,
                   std::vector<std::uint8_t>& out)
{
    std::int32_t x = 0;
    while (x < width) {
        // The count is stored in one byte, so a run stops at 255 and a longer one goes on in the
        // next turn. The pixels 5 5 5 7 give the bytes 3 5, then 1 7.
        std::int32_t run = 1;
        while (x + run < width && run < 255 && line[x + run] == line[x]) ++run;
        if (run >= 2) {
            out.push_back(std::uint8_t(run));
            out.push_back(fourBit ? std::uint8_t(line[x] << 4 | line[x]) : std::uint8_t(line[x]));
            x += run;
            continue;
        }
        // The literal stops before a pixel that equals its successor, leaving that pair to an
        // encoded run. For 1 2 3 4 4 it grows to 3, and the two 4s follow as a run.
        std::int32_t literal = 1;
        while (x + literal < width && literal < 255 &&
               !(x + literal + 1 < width && line[x + literal] == line[x + literal + 1]))
            ++literal;
        // After a zero byte the values 0, 1 and 2 are escape codes, not lengths, so a literal this
        // short goes out as single encoded pixels, one per turn of the loop.
        if (literal < 3) {
            out.push_back(1);
            out.push_back(fourBit ? std::uint8_t(line[x] << 4) : std::uint8_t(line[x]));
            x += 1;
            continue;
        }
        out.push_back(0);
        out.push_back(std::uint8_t(literal));
        std::size_t bytes = 0;
        // At 4 bits two pixels share a byte, the left one in the high half, and an odd last pixel
        // gets a zero low half: 1 2 3 becomes 0x12 0x30.
        for (std::int32_t i = 0; i < literal; i += fourBit ? 2 : 1, ++bytes) {
            if (fourBit) {
                const std::uint32_t low = i + 1 < literal ? line[x + i + 1] : 0;
                out.push_back(std::uint8_t(line[x + i] << 4 | low));
            } else {
                out.push_back(std::uint8_t(line[x + i]));
            }
        }
        // Absolute runs must end on a 16-bit boundary. Three 8-bit pixels need the extra byte;
        // three 4-bit pixels fill two bytes and do not.
        if (bytes % 2 == 1)
            out.push_back(0);
        x += literal;
    }
}

std::vector<std::uint8_t> encodePixels(const BmpRecipe& recipe)
{
    std::vector<std::uint8_t> out;
    const std::int32_t w = recipe.width;
    const std::int32_t h = recipe.height;
    if (recipe.compression == kRle8 || recipe.compression == kRle4) {
        for (std::int32_t line = 0; line < h; ++line) {
            // The rows of a compressed picture are stored bottom first, while the recipe has its
            // top row first.
            encodeRleLine(&recipe.pixels[std::size_t(h - 1 - line) * std::size_t(w)], w,
                          recipe.compression == kRle4, out);
            out.push_back(0);
            out.push_back(line + 1 < h ? 0 : 1);
        }
        return out;
    }
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12
    // bytes, 9 of them used.
    const std::size_t stride = (std::size_t(w) * recipe.bitsPerPixel + 31) / 32 * 4;
    for (std::int32_t i = 0; i < h; ++i) {
        const std::int32_t y = recipe.topDown ? i : h - 1 - i;
        std::vector<std::uint8_t> row(stride, 0);
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint32_t v = recipe.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            switch (recipe.bitsPerPixel) {
                case 1:
                case 4:
                case 8: {
                    const unsigned bpp = recipe.bitsPerPixel;
                    const unsigned bit = unsigned(x) * bpp;
                    // The leftmost pixel takes the highest bits. At 1 bit per pixel, x = 9 lands
                    // in byte 1 with a shift of 8 - 1 - 1 = 6. An index too big for its depth
                    // would spill into the neighbouring pixel's bits.
                    row[bit / 8] |= std::uint8_t(v << (8 - bpp - bit % 8));
                    break;
                }
                case 16:
                    row[std::size_t(x) * 2] = std::uint8_t(v);
                    row[std::size_t(x) * 2 + 1] = std::uint8_t(v >> 8);
                    break;
                case 24:
                    row[std::size_t(x) * 3] = std::uint8_t(v);
                    row[std::size_t(x) * 3 + 1] = std::uint8_t(v >> 8);
                    row[std::size_t(x) * 3 + 2] = std::uint8_t(v >> 16);
                    break;
                default:
                    for (int b = 0; b < 4; ++b)
                        row[std::size_t(x) * 4 + std::size_t(b)] = std::uint8_t(v >> (8 * b));
                    break;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> buildBmp(const BmpRecipe& recipe)
{
    const bool core = recipe.headerSize == 12;
    const bool bitFields = recipe.compression == kBitFields || recipe.compression == kAlphaBitFields;
    // Only the 40-byte header has its masks after it, three or four of 4 bytes each; the longer
    // headers hold them inside.
    const std::size_t maskBytes =
        recipe.headerSize == 40 && bitFields ? (recipe.compression == kBitFields ? 12 : 16) : 0;
    const std::size_t tableBytes = recipe.colorTable.size() * (core ? 3 : 4);
    const std::vector<std::uint8_t> pixels = encodePixels(recipe);
    // Where the pixels start: 54 for a 24-bit picture with a 40-byte header and no colour table.
    const std::uint32_t offset = std::uint32_t(14 + recipe.headerSize + maskBytes + tableBytes);

    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, std::uint32_t(offset + pixels.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, recipe.headerSize);
    if (core) {
        put16(out, std::uint32_t(recipe.width));
        put16(out, std::uint32_t(recipe.height));
        put16(out, 1);
        put16(out, recipe.bitsPerPixel);
    } else {
        put32(out, std::uint32_t(recipe.width));
        // A negative height marks a picture stored top row first.
        put32(out, std::uint32_t(recipe.topDown ? -recipe.height : recipe.height));
        put16(out, 1);
        put16(out, recipe.bitsPerPixel);
        put32(out, recipe.compression);
        const bool rle = recipe.compression == kRle8 || recipe.compression == kRle4;
        // The size may be 0 for uncompressed pixels, but a reader cannot work it out from the
        // dimensions when they are run-length encoded.
        put32(out, rle ? std::uint32_t(pixels.size()) : 0);
        put32(out, 2835);
        put32(out, 2835);
        // A count of 0 stands for the full table of the depth. At 8 bits, 256 colours are written
        // as 0 and 10 colours as 10.
        const std::size_t full = recipe.bitsPerPixel <= 8 ? std::size_t(1) << recipe.bitsPerPixel : 0;
        put32(out, recipe.colorTable.size() == full ? 0 : std::uint32_t(recipe.colorTable.size()));
        put32(out, 0);
        // Headers of 52 bytes have room for three masks, those of 56 and more for alpha too. The
        // loop after them fills the rest of the header with zeros, so the pixel offset computed
        // above holds.
        const int headerMasks = recipe.headerSize >= 56 ? 4 : recipe.headerSize >= 52 ? 3 : 0;
        for (int i = 0; i < headerMasks; ++i) put32(out, recipe.masks[i]);
        while (out.size() < 14 + recipe.headerSize) out.push_back(0);
        for (std::size_t i = 0; i < maskBytes / 4; ++i) put32(out, recipe.masks[i]);
    }
    for (const Colour& c : recipe.colorTable) {
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        if (!core)
            out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    // An empty vector counts as written once the file is open. The file is closed on each way out
    // by its owner.
    return file && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size());
}

std::vector<std::uint8_t> buildRgb24(std::int32_t width, std::int32_t height,
                                     const std::vector<std::uint32_t>& pixels, bool topDown)
{
    BmpRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.topDown = topDown;
    recipe.pixels = pixels;
    return buildBmp(recipe);
}

std::vector<std::uint8_t> buildIconFile(std::uint16_t type, const std::vector<IconEntryContents>& entries)
{
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const IconEntryContents& e : entries) {
        // Raw data replaces the bitmap and its mask, but the directory entry below still takes its
        // size and depth from the picture.
        if (!e.rawData.empty()) {
            pictures.push_back(e.rawData);
            continue;
        }
        std::vector<std::uint8_t> file = buildBmp(e.picture);
        std::vector<std::uint8_t> dib(file.begin() + 14, file.end());
        // An icon's header states the height of picture and mask together, so 16 rows are written
        // as 32. The height is at byte 8 in headers of 40 bytes and more, which the recipe must
        // therefore use.
        const std::uint32_t doubled = std::uint32_t(e.picture.height) * 2;
        for (int i = 0; i < 4; ++i) dib[8 + std::size_t(i)] = std::uint8_t(doubled >> (8 * i));
        if (!e.mask.empty()) {
            // The mask has one bit per pixel, bottom row first, with rows padded to 4 bytes: a
            // width of 48 takes 8 bytes. Pixel 9 is bit 0x40 of byte 1.
            const std::size_t stride = (std::size_t(e.picture.width) + 31) / 32 * 4;
            for (std::int32_t y = e.picture.height - 1; y >= 0; --y) {
                std::vector<std::uint8_t> row(stride, 0);
                for (std::int32_t x = 0; x < e.picture.width; ++x)
                    if (e.mask[std::size_t(y) * std::size_t(e.picture.width) + std::size_t(x)])
                        row[std::size_t(x) / 8] |= std::uint8_t(0x80 >> (x % 8));
                dib.insert(dib.end(), row.begin(), row.end());
            }
        }
        pictures.push_back(std::move(dib));
    }
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, type);
    put16(out, std::uint32_t(entries.size()));
    // The pictures start after the 6-byte header and 16 bytes per entry, so at 38 for two entries.
    // The offset then grows by each picture's size, which holds because the pictures are appended
    // in entry order.
    std::uint32_t offset = std::uint32_t(6 + 16 * entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IconEntryContents& e = entries[i];
        // The field is one byte, so 256 wraps to 0, which the format reads as 256.
        out.push_back(std::uint8_t(e.picture.width));
        out.push_back(std::uint8_t(e.picture.height));
        out.push_back(0);
        out.push_back(0);
        // A cursor keeps its hot spot in the two fields where an icon has its planes and bit
        // depth.
        put16(out, type == 2 ? e.hotX : 1);
        put16(out, type == 2 ? e.hotY : e.picture.bitsPerPixel);
        put32(out, std::uint32_t(pictures[i].size()));
        put32(out, offset);
        offset += std::uint32_t(pictures[i].size());
    }
    for (const std::vector<std::uint8_t>& p : pictures) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace bitmap_tests
