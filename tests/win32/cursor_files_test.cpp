// Cursor and icon files on Windows: the system's own loaders read them (LoadCursorFromFileA,
// LoadImageA), each taking the picture of the size the system uses; only regular files reach
// them; icons made from several pictures take the first one's size; the malformed and hostile
// files the Linux suite feeds the icon reader give nothing through the framework's calls here.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/LumoraCursorFile.h"
#include "platform/cursor.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_dir.h"

// After the platform's headers, whose names it would otherwise turn into its macros.
#include <windows.h>

namespace {

using bitmap_tests::IconEntryContents;

// A square picture of one colour, `side` pixels each way, with the hot spot at (3, 4). Tests put
// several of these in one file and tell by the size alone which picture a loader took.
IconEntryContents squareEntry(std::int32_t side)
{
    IconEntryContents e;
    e.picture.width = side;
    e.picture.height = side;
    // The sides are widened before the product, so the pixel count is worked out in std::size_t
    // rather than in 32 bits.
    e.picture.pixels.assign(std::size_t(side) * std::size_t(side), 0x204080);
    e.mask.assign(e.picture.pixels.size(), false);
    e.hotX = 3;
    e.hotY = 4;
    return e;
}

// GoogleTest builds a new fixture for each test, so each test writes its files into its own
// TempDir.
class CursorFilesTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = dir_.file(name);
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning a string cannot do. A failed write is therefore recorded, but the test goes on
        // with the path.
        EXPECT_TRUE(bitmap_tests::writeFile(path, bytes));
        return path;
    }
    bitmap_tests::TempDir dir_;
};

TEST_F(CursorFilesTest, TheDesktopCursorSizeIsTheSystems)
{
    EXPECT_EQ(platform::desktopCursorSize(), GetSystemMetrics(SM_CXCURSOR));
}

TEST_F(CursorFilesTest, ACursorFileGivesThePictureOfTheSystemsSize)
{
    const int side = platform::desktopCursorSize();
    // The wanted size stands in the middle: with a system size of 32 the file holds 16, 32 and 64,
    // so a loader that took the first or the last picture would fail the checks below.
    const std::string path =
        write("sizes.cur",
              bitmap_tests::buildIconFile(2, {squareEntry(16), squareEntry(side), squareEntry(side * 2)}));
    const platform::CursorHandle cursor = lumora::loadCursorFile(path.c_str());
    ASSERT_NE(cursor, 0u);
    int w = 0;
    int h = 0;
    ASSERT_TRUE(platform::getCursorSize(cursor, &w, &h));
    EXPECT_EQ(w, side);
    EXPECT_EQ(h, side);
    EXPECT_TRUE(platform::destroyCursor(cursor));
}

TEST_F(CursorFilesTest, AnIconFileGivesThePictureOfTheSystemsIconSize)
{
    const int side = GetSystemMetrics(SM_CXICON);
    const std::string path = write(
        "sizes.ico", bitmap_tests::buildIconFile(1, {squareEntry(16), squareEntry(side), squareEntry(64)}));
    const platform::IconHandle icon = lumora::loadIconFile(path.c_str());
    ASSERT_NE(icon, 0u);
    int w = 0;
    // Windows keeps icons and cursors as the same kind of object, so the cursor query also answers
    // for an icon handle. The height is not asked for, hence the null pointer.
    ASSERT_TRUE(platform::getCursorSize(icon, &w, nullptr));
    EXPECT_EQ(w, side);
    EXPECT_TRUE(platform::destroyIcon(icon));
}

TEST_F(CursorFilesTest, AnIconOfSeveralPicturesHasTheFirstOnesSize)
{
    // The top byte of each pixel is 0xFF, full alpha. The images below hold only raw pointers into
    // these vectors, so both must outlive the calls that read them.
    const std::vector<std::uint32_t> large(48 * 48, 0xFF336699);
    const std::vector<std::uint32_t> small(16 * 16, 0xFF996633);
    const platform::IconImage images[] = {{48, 48, large.data()}, {16, 16, small.data()}};
    const platform::IconHandle icon = platform::createIconFromImages(images, 2);
    ASSERT_NE(icon, 0u);
    int w = 0;
    int h = 0;
    ASSERT_TRUE(platform::getCursorSize(icon, &w, &h));
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 48);
    EXPECT_TRUE(platform::destroyIcon(icon));

    // One picture without pixels makes the whole call fail: the sound 48 x 48 picture before it
    // does not yield an icon of its own. A count of 0 and a null array are refused too.
    const platform::IconImage broken[] = {{48, 48, large.data()}, {16, 16, nullptr}};
    EXPECT_EQ(platform::createIconFromImages(broken, 2), 0u);
    EXPECT_EQ(platform::createIconFromImages(images, 0), 0u);
    EXPECT_EQ(platform::createIconFromImages(nullptr, 1), 0u);
}

// An 8-bit 3 x 2 picture with its mask, as small as a valid file gets.
IconEntryContents maskedEntry()
{
    IconEntryContents e;
    e.picture.bitsPerPixel = 8;
    e.picture.width = 3;
    e.picture.height = 2;
    e.picture.colorTable = {bitmap_tests::Colour{0, 0, 0}, bitmap_tests::Colour{255, 0, 0},
                            bitmap_tests::Colour{0, 0, 255}};
    // At 8 bits the pixels are indexes into the three-entry colour table, so 2 is the highest that
    // names a colour. The width of 3 makes each stored row need padding, as bitmap rows fill whole
    // 4-byte units.
    e.picture.pixels = {0, 1, 2, 2, 1, 0};
    e.mask = {true, false, false, false, false, false};
    return e;
}

// One tiny picture named by every entry of a directory of `entries`.
std::vector<std::uint8_t> sharedPictureFile(std::uint16_t type, std::size_t entries)
{
    // A one-entry file serves as the source: 6 bytes of header, a 16-byte entry, then the picture
    // from byte 22.
    const std::vector<std::uint8_t> one = bitmap_tests::buildIconFile(type, {squareEntry(1)});
    // The entry count is stored low byte first: 2000 is 0x07D0 and becomes D0 07. 65535 is the
    // most these two bytes can hold.
    std::vector<std::uint8_t> file = {
        0, 0, std::uint8_t(type), 0, std::uint8_t(entries), std::uint8_t(entries >> 8)};
    // The picture follows the whole directory: for 2000 entries it starts at 6 + 16 * 2000 =
    // 32006.
    const std::uint32_t offset = std::uint32_t(6 + 16 * entries);
    for (std::size_t i = 0; i < entries; ++i) {
        // The first 12 bytes of an entry, up to and including the picture's length, are copied as
        // they are. Only the last 4, the offset, are written anew, low byte first, because the
        // longer directory moves the picture.
        file.insert(file.end(), one.begin() + 6, one.begin() + 6 + 12);
        for (int b = 0; b < 4; ++b) file.push_back(std::uint8_t(offset >> (8 * b)));
    }
    file.insert(file.end(), one.begin() + 6 + 16, one.end());
    return file;
}

TEST_F(CursorFilesTest, MalformedAndHostileFilesGiveNothing)
{
    // Type 1 marks an icon file and type 2 a cursor file. Both loaders get both types, and each
    // must accept the valid file of either, so the refusals further down come from the damage and
    // not from the base file.
    for (std::uint16_t type : {std::uint16_t(1), std::uint16_t(2)}) {
        const std::vector<std::uint8_t> valid = bitmap_tests::buildIconFile(type, {maskedEntry()});
        const std::string path = write("valid", valid);
        const platform::CursorHandle cursor = lumora::loadCursorFile(path.c_str());
        const platform::IconHandle icon = lumora::loadIconFile(path.c_str());
        EXPECT_NE(cursor, 0u) << "type " << type;
        EXPECT_NE(icon, 0u) << "type " << type;
        platform::destroyCursor(cursor);
        platform::destroyIcon(icon);

        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
        // Every proper prefix, from the empty file to one byte short. The full length is left out
        // because that file must load.
        for (std::size_t length = 0; length < valid.size(); ++length)
            files.emplace_back(
                "cut to " + std::to_string(length),
                std::vector<std::uint8_t>(valid.begin(), valid.begin() + std::ptrdiff_t(length)));
        // Offsets count from the start of a one-entry file: 4 is the entry count, 14 to 17 the
        // picture's length, 18 to 21 its offset, and the picture's header starts at 22, with the
        // height at 30 and the bits per pixel at 36. Numbers are stored low byte first, so 0xFF at
        // 14 changes the length slightly while 0xFF at 17 makes it huge.
        const struct {
            std::size_t offset;
            std::uint8_t value;
            const char* what;
        } mutations[] = {
            {4, 0, "no entries"},
            {4, 200, "more entries than the file holds"},
            {14, 0xFF, "picture size beyond the file"},
            {17, 0xFF, "picture size huge"},
            {18, 0xFF, "picture offset beyond the file"},
            {21, 0xFF, "picture offset huge"},
            {22, 64, "unknown header size"},
            {30, 0, "height 0"},
            {36, 2, "2 bits per pixel"},
        };
        for (const auto& m : mutations) {
            std::vector<std::uint8_t> file = valid;
            file[m.offset] = m.value;
            files.emplace_back(m.what, file);
        }
        for (std::size_t entries : {std::size_t{2000}, std::size_t{65535}})
            files.emplace_back(std::to_string(entries) + " entries", sharedPictureFile(type, entries));

        for (const auto& [what, bytes] : files) {
            const std::string hostile = write("hostile", bytes);
            EXPECT_EQ(lumora::loadCursorFile(hostile.c_str()), 0u) << "type " << type << ", " << what;
            EXPECT_EQ(lumora::loadIconFile(hostile.c_str()), 0u) << "type " << type << ", " << what;
        }
    }
}

// A device or a folder never reaches the system's loaders (a device may never end); each file
// that gives nothing says why in one line.
TEST_F(CursorFilesTest, WhatIsNoRegularFileOrNoPictureGivesNothing)
{
    // The last file has a full 6-byte header announcing one icon, but only 2 of that entry's 16
    // bytes.
    for (const std::string& path : {std::string("NUL"), dir_.path(), dir_.file("absent.cur"),
                                    write("garbage.ico", {0, 0, 1, 0, 1, 0, 9, 9})}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(platform::loadCursorFromFile(path.c_str()), 0u) << path;
        // This also ends the capture, which must happen before the next round starts another. The
        // three loads further down run uncaptured, so only the first load's message is checked.
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with this text.
        EXPECT_EQ(said.rfind("lumora: cannot use the cursor file \"" + path + "\": ", 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(platform::loadIconFromFile(path.c_str()), 0u) << path;
        EXPECT_EQ(lumora::loadCursorFile(path.c_str()), 0u) << path;
        EXPECT_EQ(lumora::loadIconFile(path.c_str()), 0u) << path;
    }
}

}  // namespace
