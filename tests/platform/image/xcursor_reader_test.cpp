// Xcursor files: the choice of the cursor's size and its animation, the icon's sizes, the alpha
// made straight, and hostile tables of contents that would make one picture decode thousands
// of times.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/xcursor_reader.h"
#include "tests/support/cursor_file_builder.h"
#include "tests/support/exact_copy.h"

namespace bitmap_tests {
namespace {

bool readFrames(const std::vector<std::uint8_t>& file, std::int32_t side,
                std::vector<platform::CursorFrame>& out, std::size_t length = SIZE_MAX)
{
    // The default of SIZE_MAX is cut down to the file's size and so means the whole file; a
    // smaller length gives the reader a truncated one.
    length = std::min(length, file.size());
    return platform::readXcursorFrames(exactCopy(file, length).get(), length, side, out);
}

bool readSizes(const std::vector<std::uint8_t>& file, std::vector<platform::IconPicture>& out,
               std::size_t length = SIZE_MAX)
{
    length = std::min(length, file.size());
    return platform::readXcursorSizes(exactCopy(file, length).get(), length, out);
}

// Nominal size, width and height are all the same number here, so tests can read the chosen size
// from the width. The fill is ARGB, opaque by default, and tells apart frames of one size.
XcursorImageContents image(std::uint32_t size, std::uint32_t delay = 0, std::uint32_t fill = 0xFF204080)
{
    XcursorImageContents i;
    i.nominalSize = i.width = i.height = size;
    i.delay = delay;
    i.fill = fill;
    return i;
}

TEST(XcursorReader, TheNearestSizeWithAllItsFramesAndDelays)
{
    // The three 48 frames are not neighbours in the file, so the reader has to gather them from
    // the whole table of contents.
    const std::vector<std::uint8_t> file =
        buildXcursor({image(24), image(48, 10, 0xFF000001), image(96), image(48, 20, 0xFF000002),
                      image(48, 30, 0xFF000003)});
    struct Case {
        std::int32_t side;
        std::int32_t chosen;
    };
    // 36 lies 12 from both 24 and 48 and takes the larger; 30 lies 6 from 24 and 18 from 48 and
    // takes 24. Sides beyond either end, 1 and 200, take the nearest end.
    for (const Case c :
         {Case{48, 48}, Case{40, 48}, Case{36, 48}, Case{30, 24}, Case{200, 96}, Case{1, 24}}) {
        std::vector<platform::CursorFrame> frames;
        ASSERT_TRUE(readFrames(file, c.side, frames)) << c.side;
        EXPECT_EQ(frames.front().picture.width, c.chosen) << c.side << " (of two as near, the larger)";
        EXPECT_EQ(frames.size(), c.chosen == 48 ? 3u : 1u) << c.side;
    }
    std::vector<platform::CursorFrame> frames;
    ASSERT_TRUE(readFrames(file, 48, frames));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[i].delayMilliseconds, 10 * (i + 1));
        EXPECT_EQ(frames[i].picture.argb[0], 0xFF000001u + i) << "in the file's order";
    }
    ASSERT_TRUE(readFrames(file, 24, frames));
    EXPECT_EQ(frames[0].delayMilliseconds, 0u) << "one frame does not move";
}

TEST(XcursorReader, AlphaIsMadeStraightAndTheHotSpotKeptInside)
{
    XcursorImageContents picture = image(2);
    // Xcursor stores colours multiplied by alpha, and the reader divides them back, rounding down:
    // with alpha 0x80 = 128, red 0x40 gives 64 × 255 / 128 = 127 = 0x7F. Alpha 0 gives plain 0
    // without a division. In the last pixel red is larger than its alpha of 0x10, and the result
    // is capped at 0xFF.
    picture.argb = {0x80402010, 0x00000000, 0xFFFFFFFF, 0x10FF0000};
    picture.hotX = 2;  // Xcursor allows the hot spot on the edge past the last pixel
    picture.hotY = 1;
    std::vector<platform::CursorFrame> frames;
    ASSERT_TRUE(readFrames(buildXcursor({picture}), 2, frames));
    const platform::IconPicture& p = frames[0].picture;
    EXPECT_EQ(p.argb, (std::vector<std::uint32_t>{0x807F3F1F, 0, 0xFFFFFFFF, 0x10FF0000}));
    // The width is 2, so the last column is 1 and the hot spot of 2 moves there.
    EXPECT_EQ(p.hotX, 1);
    EXPECT_EQ(p.hotY, 1);
}

TEST(XcursorReader, TheIconTakesTheFirstFrameOfEachSizeLargestFirstWithinTheBound)
{
    std::vector<platform::IconPicture> sizes;
    ASSERT_TRUE(readSizes(
        buildXcursor({image(24), image(48, 5, 0xFF000001), image(48, 5, 0xFF000002), image(96)}), sizes));
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].width, 96);
    EXPECT_EQ(sizes[1].width, 48);
    // The fill shows that the first of the two 48 frames was kept.
    EXPECT_EQ(sizes[1].argb[0], 0xFF000001u);
    EXPECT_EQ(sizes[2].width, 24);
    // 256 + 255 + 254 + 253 pixels square fit in kMaxIconPixels; with 252 they would not.
    ASSERT_TRUE(readSizes(buildXcursor({image(256), image(255), image(254), image(253), image(252)}), sizes));
    EXPECT_EQ(sizes.size(), 4u);
}

// The two answers can differ for one file: a cursor needs all the frames of its size, while an
// icon takes one frame of each size.
struct HostileCase {
    const char* name;
    std::vector<std::uint8_t> file;
    bool cursorReads;
    bool iconReads;
};

// Overwrites four bytes of a copy, so the offset must leave at least four bytes before the end of
// the file.
std::vector<std::uint8_t> patched(std::vector<std::uint8_t> file, std::size_t offset, std::uint32_t value)
{
    std::memcpy(file.data() + offset, &value, 4);
    return file;
}

TEST(XcursorReader, HostileFilesAreRefusedBeforeTheirPicturesAreDecoded)
{
    const std::vector<std::uint8_t> one = buildXcursor({image(32)});
    // The chunk follows the 16-byte header and one 12-byte table entry. Inside it the type is at
    // 4, the nominal size at 8, the width at 16 and the height at 20.
    const std::size_t chunk = 16 + 12;  // the image chunk of a file with one entry
    // Tables that share one image are small files asking for much decoding: 64 frames of 256 × 256
    // are 4,194,304 pixels and reach the bound, while 256 frames are four times that and are
    // refused as a cursor. The icon reads both, since it needs a single frame. A height of 2^32 -
    // 1 checks that width times height does not wrap round to a small number.
    const HostileCase cases[] = {
        // 803 KB: the table of contents alone is larger than any cursor's.
        {"65536 entries, one 64x64 picture", buildXcursorSharingOneImage(image(64), 65536), false, false},
        {"the largest table, one 256x256 picture",
         buildXcursorSharingOneImage(image(256), platform::kMaxXcursorEntries), false, true},
        {"256 frames of one 256x256 picture", buildXcursorSharingOneImage(image(256), 256), false, true},
        {"frames of as many pixels as the bound", buildXcursorSharingOneImage(image(256), 64), true, true},
        {"a picture beyond the largest side", buildXcursor({image(257)}), false, false},
        {"no magic", patched(one, 0, 0x72756357), false, false},
        {"a header shorter than its fields", patched(one, 4, 12), false, false},
        {"more entries than the file holds", patched(one, 12, 1000), false, false},
        {"an entry beyond the end", patched(one, 16 + 8, 0x7FFFFFFF), false, false},
        {"a chunk of another type", patched(one, chunk + 4, 0xfffe0001), false, false},
        {"a chunk of another size than its entry", patched(one, chunk + 8, 31), false, false},
        {"zero width", patched(one, chunk + 16, 0), false, false},
        {"a width the pixels do not fill", patched(one, chunk + 16, 33), false, false},
        {"a height of 2^32 - 1", patched(one, chunk + 20, 0xFFFFFFFF), false, false},
    };
    for (const HostileCase& c : cases) {
        std::vector<platform::CursorFrame> frames;
        std::vector<platform::IconPicture> sizes;
        // The side asked for does not matter to the result, as each file holds pictures of one
        // size only.
        EXPECT_EQ(readFrames(c.file, 32, frames), c.cursorReads) << c.name;
        EXPECT_EQ(readSizes(c.file, sizes), c.iconReads) << c.name;
        if (c.cursorReads) {
            EXPECT_LE(frames.size(), platform::kMaxCursorFrames) << c.name;
        }
    }
}

TEST(XcursorReader, EveryTruncationIsRefused)
{
    const std::vector<std::uint8_t> file = buildXcursor({image(2, 5), image(2, 5), image(3)});
    // The header, three entries and the first 2x2 picture.
    const std::size_t firstPictureEnd = 16 + 3 * 12 + 36 + 4 * 4;
    for (std::size_t length = 0; length < file.size(); ++length) {
        std::vector<platform::CursorFrame> frames;
        std::vector<platform::IconPicture> sizes;
        // The 3x3 picture is the last in the file, so any cut damages it.
        EXPECT_FALSE(readFrames(file, 3, frames, length)) << length;
        // Both 2x2 frames are needed: the first ends at byte 104 and the second at 104 + 36 + 16 =
        // 156. From there on the cursor reads, although the table still names a 3x3 picture that
        // is cut off.
        EXPECT_EQ(readFrames(file, 2, frames, length), length >= firstPictureEnd + 36 + 4 * 4) << length;
        // Without the 3x3 picture the icon still has the first size.
        EXPECT_EQ(readSizes(file, sizes, length), length >= firstPictureEnd) << length;
    }
}

}  // namespace
}  // namespace bitmap_tests
