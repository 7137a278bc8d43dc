// Animated cursor (.ani) files: frames by step with the file's rates and sequence, the icon of
// the first step, and malformed or hostile files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/image/ani_reader.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/cursor_file_builder.h"
#include "tests/support/exact_copy.h"

namespace bitmap_tests {
namespace {

// Reads the first length bytes of the file; the default stands for the whole of it, since length
// is cut to the file's size. The temporary copy lives until the call returns, so its pointer stays
// valid throughout the read.
bool readFrames(const std::vector<std::uint8_t>& file, std::vector<platform::CursorFrame>& out,
                std::size_t length = SIZE_MAX)
{
    length = std::min(length, file.size());
    return platform::readAniFrames(exactCopy(file, length).get(), length, 32, out);
}

// One flat colour with an empty mask, so any pixel identifies the frame. The hot spot differs in x
// and y, which would show the two being swapped.
IconEntryContents square(std::int32_t side, std::uint32_t colour)
{
    IconEntryContents e;
    e.picture.width = side;
    e.picture.height = side;
    e.picture.pixels.assign(std::size_t(side) * std::size_t(side), colour);
    e.mask.assign(e.picture.pixels.size(), false);
    e.hotX = 1;
    e.hotY = 2;
    return e;
}

// Type 2 marks a cursor file and type 1 an icon file; only a cursor file has a hot spot.
std::vector<std::uint8_t> cursorFile(std::uint32_t colour, std::int32_t side = 32)
{
    return buildIconFile(2, {square(side, colour)});
}

// Two stored frames make three steps: the sequence 1, 0, 1 shows blue, red, blue. Rates count
// sixtieths of a second, so 6, 12 and 30 become 100, 200 and 500 milliseconds.
TEST(AniReader, EachStepShowsItsFrameForItsRate)
{
    AniContents contents;
    contents.frames = {cursorFile(0xFF0000), cursorFile(0x0000FF)};
    contents.steps = 3;
    contents.sequence = {1, 0, 1};
    contents.rates = {6, 12, 30};
    std::vector<platform::CursorFrame> frames;
    ASSERT_TRUE(readFrames(buildAni(contents), frames));
    ASSERT_EQ(frames.size(), 3u);
    // The pictures come out as ARGB and fully opaque, so the colours put in gain an alpha of 0xFF.
    const std::uint32_t blue = 0xFF0000FF, red = 0xFFFF0000;
    const std::uint32_t colours[] = {blue, red, blue};
    const std::uint32_t delays[] = {100, 200, 500};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[i].picture.argb[0], colours[i]) << i;
        EXPECT_EQ(frames[i].delayMilliseconds, delays[i]) << i;
        EXPECT_EQ(frames[i].picture.hotX, 1);
        EXPECT_EQ(frames[i].picture.hotY, 2);
    }

    // Without "rate" and "seq ": the frames in order at the header's rate; one step stands still.
    contents.sequence.clear();
    contents.rates.clear();
    contents.steps = 0;
    // Three sixtieths of a second are 50 milliseconds.
    contents.defaultRate = 3;
    ASSERT_TRUE(readFrames(buildAni(contents), frames));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].picture.argb[0], red);
    EXPECT_EQ(frames[1].delayMilliseconds, 50u);
    // With one frame there is nothing to change to, and its delay of 0 says so even though the
    // header still states a rate.
    contents.frames.resize(1);
    ASSERT_TRUE(readFrames(buildAni(contents), frames));
    EXPECT_EQ(frames[0].delayMilliseconds, 0u);
}

TEST(AniReader, TheIconHasTheSizesOfTheFirstStepsFrame)
{
    AniContents contents;
    contents.frames = {cursorFile(0xFF0000), buildIconFile(1, {square(16, 0x00FF00), square(48, 0x00FF00)})};
    contents.steps = 2;
    // The first step shows frame 1, the file with two sizes. Taking the first stored frame instead
    // would give a single 32-pixel picture. The sizes come back largest first, although the file
    // holds 16 before 48.
    contents.sequence = {1, 0};
    const std::vector<std::uint8_t> file = buildAni(contents);
    std::vector<platform::IconPicture> sizes;
    ASSERT_TRUE(platform::readAniIconPictures(exactCopy(file, file.size()).get(), file.size(), sizes));
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].width, 48);
    EXPECT_EQ(sizes[1].width, 16);
}

struct HostileCase {
    const char* name;
    AniContents contents;
};

// The valid starting point for the refused files, so that each case differs from a readable file
// only in what its change does.
AniContents twoFrames()
{
    AniContents contents;
    contents.frames = {cursorFile(0xFF0000), cursorFile(0x00FF00)};
    return contents;
}

TEST(AniReader, HostileFilesAreRefused)
{
    std::vector<HostileCase> cases;
    // Each change gets a fresh copy of the contents, so no case carries over the damage of
    // another.
    auto add = [&](const char* name, auto change) {
        AniContents contents = twoFrames();
        change(contents);
        cases.push_back({name, contents});
    };
    add("frames not stored as cursor files", [](AniContents& s) { s.iconFrames = false; });
    add("more frames stated than stored", [](AniContents& s) { s.frameCount = 3; });
    add("more steps than the bound", [](AniContents& s) {
        // One step past the limit. The sequence is filled to the same length with a valid frame,
        // leaving the step count as the only reason to refuse.
        s.steps = std::uint32_t(platform::kMaxCursorFrames) + 1;
        s.sequence.assign(s.steps, 0);
    });
    add("a step showing a frame that is not there", [](AniContents& s) {
        s.steps = 2;
        // With two frames the valid indexes are 0 and 1, so 2 is the first one past the end.
        s.sequence = {0, 2};
    });
    add("fewer rates than steps", [](AniContents& s) {
        s.steps = 2;
        s.rates = {6};
    });
    add("a frame that is no cursor file", [](AniContents& s) { s.frames[1] = {1, 2, 3, 4}; });
    // 256 steps of one 256x256 frame: the frame is decoded once, and the steps together pass
    // the bound on an animation's pixels.
    add("steps beyond the pixel bound", [](AniContents& s) {
        s.frames = {cursorFile(0xFF0000, 256)};
        s.steps = std::uint32_t(platform::kMaxCursorFrames);
        s.sequence.assign(s.steps, 0);
    });
    for (const HostileCase& c : cases) {
        std::vector<platform::CursorFrame> frames;
        EXPECT_FALSE(readFrames(buildAni(c.contents), frames)) << c.name;
    }

    std::vector<platform::CursorFrame> frames;
    std::vector<std::uint8_t> file = buildAni(twoFrames());
    // The unchanged file must be readable, or the refusals below would prove nothing about the
    // bytes they alter.
    ASSERT_TRUE(readFrames(file, frames));
    std::vector<std::uint8_t> wrongType = file;
    // A RIFF file starts with its four-letter tag and a four-byte size, so the form type stands at
    // offset 8. The first chunk's name follows at 12 and its size at 16.
    std::memcpy(wrongType.data() + 8, "AVI ", 4);
    EXPECT_FALSE(readFrames(wrongType, frames)) << "a RIFF file of another kind";
    std::vector<std::uint8_t> longChunk = file;
    const std::uint32_t huge = 0x7FFFFFFF;
    std::memcpy(longChunk.data() + 16, &huge, 4);  // the "anih" chunk's size
    EXPECT_FALSE(readFrames(longChunk, frames)) << "a chunk beyond the end";
}

TEST(AniReader, EveryTruncationIsRefused)
{
    const std::vector<std::uint8_t> file = buildAni(twoFrames());
    // Stops one byte short of the full size, the only length that may succeed. Length 0 is
    // included, so empty input has to be refused as well.
    for (std::size_t length = 0; length < file.size(); ++length) {
        std::vector<platform::CursorFrame> frames;
        EXPECT_FALSE(readFrames(file, frames, length)) << length;
    }
}

}  // namespace
}  // namespace bitmap_tests
