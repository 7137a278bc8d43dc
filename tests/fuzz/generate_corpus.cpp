// Writes the seed corpora of the fuzz targets: small BMP files of every accepted layout
// (bmp/), the same files behind a key colour and tolerance (region/), icon and cursor
// files (icon/), and Xcursor and animated cursor files (cursor/).
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/bmp_builder.h"
#include "tests/support/cursor_file_builder.h"

using namespace bitmap_tests;

namespace {

struct Seed {
    const char* name;
    std::uint32_t headerSize;
    std::uint16_t bitsPerPixel;
    std::uint32_t compression;
    bool topDown;
    std::size_t tableEntries;
};

// Several tables are shorter than their bit depth allows, such as 5 entries at 4 bits and 12 at 8
// bits. seedFile() therefore takes its indices modulo tableEntries, and a count of zero makes the
// pixels direct colours instead of indices.
const Seed kSeeds[] = {
    {"core1", 12, 1, kRgb, false, 2},           {"core4", 12, 4, kRgb, false, 16},
    {"core8", 12, 8, kRgb, false, 256},         {"core24", 12, 24, kRgb, false, 0},
    {"info1", 40, 1, kRgb, false, 2},           {"info4", 40, 4, kRgb, false, 5},
    {"info8", 40, 8, kRgb, true, 12},           {"info16", 40, 16, kRgb, false, 0},
    {"info16bf", 40, 16, kBitFields, false, 0}, {"info24", 40, 24, kRgb, true, 0},
    {"info32", 40, 32, kRgb, false, 0},         {"info32abf", 40, 32, kAlphaBitFields, false, 0},
    {"rle8", 40, 8, kRle8, false, 9},           {"rle4", 40, 4, kRle4, false, 16},
    {"v2_16", 52, 16, kBitFields, false, 0},    {"v3_32", 56, 32, kAlphaBitFields, true, 0},
    {"v4_8", 108, 8, kRgb, false, 4},           {"v5_32", 124, 32, kBitFields, false, 0},
};

std::vector<std::uint8_t> seedFile(const Seed& seed)
{
    BmpRecipe recipe;
    recipe.headerSize = seed.headerSize;
    recipe.bitsPerPixel = seed.bitsPerPixel;
    recipe.compression = seed.compression;
    recipe.topDown = seed.topDown;
    // Nine pixels leave rows that need padding to four bytes: at 24 bits a row is 27 bytes and
    // takes one more.
    recipe.width = 9;
    recipe.height = 5;
    // Odd entries are the magenta 255, 0, 255. Even ones are i, 0, 3 * i, the last wrapping to a
    // byte: entry 86 gets 258 - 256 = 2.
    for (std::size_t i = 0; i < seed.tableEntries; ++i)
        recipe.colorTable.push_back(
            Colour{std::uint8_t(i % 2 ? 255 : i), 0, std::uint8_t(i % 2 ? 255 : 3 * i)});
    const std::uint32_t masks16[4] = {0xF800, 0x07E0, 0x001F, 0};
    const std::uint32_t masks32[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    // The masks are filled for every seed, and the bit depth alone picks the set.
    for (int i = 0; i < 4; ++i) recipe.masks[i] = seed.bitsPerPixel == 16 ? masks16[i] : masks32[i];
    for (std::int32_t y = 0; y < recipe.height; ++y)
        for (std::int32_t x = 0; x < recipe.width; ++x) {
            // Three pixels of each row are magenta, on diagonals: index 1, 0xF81F under masks16,
            // or 0xFF00FF. Another palette pixel can still land on index 1, as x = 1, y = 1 does.
            const bool key = (x + y) % 3 == 0;
            if (seed.tableEntries > 0)
                recipe.pixels.push_back(key ? 1u : std::uint32_t(x * y) % std::uint32_t(seed.tableEntries));
            else if (seed.bitsPerPixel == 16)
                recipe.pixels.push_back(key ? 0xF81Fu : std::uint32_t(x * 1000 + y));
            else
                recipe.pixels.push_back(key ? 0xFF00FFu : std::uint32_t(x * 0x10203 + y * 0x30201));
        }
    return buildBmp(recipe);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_corpus OUTPUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    for (const Seed& seed : kSeeds) {
        std::vector<std::uint8_t> file = seedFile(seed);
        if (!writeFile(out + "/bmp/" + seed.name + ".bmp", file))
            return 1;
        // The plain file is already written, so the prefix can go into the same buffer. Its last
        // three bytes repeat the magenta of the key pixels.
        const std::uint8_t prefix[4] = {1, 255, 0, 255};
        file.insert(file.begin(), std::begin(prefix), std::end(prefix));
        if (!writeFile(out + "/region/" + seed.name + ".in", file))
            return 1;
    }
    for (std::uint16_t bpp : {1, 4, 8, 24, 32}) {
        IconEntryContents entry;
        entry.picture.bitsPerPixel = bpp;
        entry.picture.width = 5;
        entry.picture.height = 3;
        if (bpp <= 8)
            entry.picture.colorTable.assign(std::size_t(1) << bpp, Colour{10, 20, 30});
        for (int i = 0; i < 15; ++i) {
            // Indices stay inside the table of 2^bpp entries. The direct colours wrap at 32 bits,
            // so the top byte is 0x80 for odd i and 0 for even i: i = 2 gives 0x00204060.
            entry.picture.pixels.push_back(bpp <= 8 ? std::uint32_t(i) % (1u << bpp)
                                                    : 0x80102030u * std::uint32_t(i));
            entry.mask.push_back(i % 4 == 0);
        }
        entry.hotX = 2;
        entry.hotY = 1;
        // Type 1 is an icon and type 2 a cursor; both take the same two equal entries and differ
        // by the number in the file name.
        for (std::uint16_t type : {1, 2})
            if (!writeFile(out + "/icon/" + std::to_string(type) + "_" + std::to_string(bpp) + ".ico",
                           buildIconFile(type, {entry, entry})))
                return 1;
        AniContents ani;
        ani.frames = {buildIconFile(2, {entry}), buildIconFile(1, {entry, entry})};
        // Three steps over two frames: the sequence shows frame 1 twice, and each step has its own
        // rate in sixtieths of a second, so 6, 12 and 30 last 0.1, 0.2 and 0.5 seconds.
        ani.steps = 3;
        ani.sequence = {1, 0, 1};
        ani.rates = {6, 12, 30};
        if (!writeFile(out + "/cursor/" + std::to_string(bpp) + ".ani", buildAni(ani)))
            return 1;
    }
    std::vector<XcursorImageContents> images;
    // The repeated 3 gives one nominal size two images, as an animation has, beside a single image
    // of size 5.
    for (std::uint32_t size : {3u, 5u, 3u}) {
        XcursorImageContents image;
        image.nominalSize = image.width = image.height = size;
        image.hotX = 1;
        image.delay = 40;
        // Xcursor pixels are premultiplied, so no colour byte may exceed the alpha, here 0x80.
        image.fill = 0x80402010;
        images.push_back(image);
    }
    if (!writeFile(out + "/cursor/animated.xcur", buildXcursor(images)) ||
        !writeFile(out + "/cursor/shared.xcur", buildXcursorSharingOneImage(images[0], 5)))
        return 1;
    return 0;
}
