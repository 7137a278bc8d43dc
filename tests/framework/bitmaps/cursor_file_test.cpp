// Cursor and icon files for the window classes: Windows .cur, .ico and .ani files and Xcursor
// files become cursors of the desktop's size and icons of every size; an unreadable file gives none, paths
// that are no regular file are refused without blocking, and class registration still succeeds. The test runs
// with XCURSOR_SIZE=48.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/window/LumoraCursorFile.h"
#include "framework/window/LumoraImageButton.h"
#include "framework/window/LumoraWindow.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/cursor_file_builder.h"
#include "tests/support/temp_dir.h"

namespace bitmap_tests {
namespace {

IconEntryContents squareEntry(std::int32_t side, std::uint32_t colour = 0x204080)
{
    IconEntryContents e;
    e.picture.width = side;
    e.picture.height = side;
    e.picture.pixels.assign(std::size_t(side) * std::size_t(side), colour);
    e.mask.assign(e.picture.pixels.size(), false);
    e.mask[0] = true;
    e.hotX = 3;
    e.hotY = 4;
    return e;
}

class CursorFileTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    TempDir dir_;
};

TEST_F(CursorFileTest, WindowsCursorAndIconFilesLoad)
{
    const platform::CursorHandle cursor =
        lumora::loadCursorFile(write("a.cur", buildIconFile(2, {squareEntry(32)})).c_str());
    ASSERT_NE(cursor, 0u);
    int w = 0;
    int h = 0;
    ASSERT_TRUE(platform::getCursorSize(cursor, &w, &h));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    EXPECT_TRUE(platform::destroyCursor(cursor));

    const platform::IconHandle icon =
        lumora::loadIconFile(write("a.ico", buildIconFile(1, {squareEntry(16), squareEntry(48)})).c_str());
    ASSERT_NE(icon, 0u);
    ASSERT_TRUE(platform::getCursorSize(icon, &w, &h));
    EXPECT_EQ(w, 48) << "the largest picture";
    EXPECT_TRUE(platform::destroyIcon(icon));
}

struct SizeCase {
    std::vector<std::int32_t> sides;
    std::int32_t chosen;
};

TEST_F(CursorFileTest, CursorFileGivesTheDesktopSizeElseTheNearest)
{
    ASSERT_EQ(platform::desktopCursorSize(), 48) << "the Xcursor default size, from XCURSOR_SIZE";
    const SizeCase cases[] = {
        {{32, 48, 256}, 48}, {{32, 256}, 32}, {{256, 16}, 16}, {{32, 64}, 64},  // as near as 32: the larger
        {{32, 1100}, 32},
    };
    for (const SizeCase& c : cases) {
        std::vector<IconEntryContents> entries;
        for (std::int32_t side : c.sides) entries.push_back(squareEntry(side));
        const platform::CursorHandle cursor =
            lumora::loadCursorFile(write("sizes.cur", buildIconFile(2, entries)).c_str());
        ASSERT_NE(cursor, 0u) << c.chosen;
        int w = 0;
        int h = 0;
        ASSERT_TRUE(platform::getCursorSize(cursor, &w, &h));
        EXPECT_EQ(w, c.chosen);
        EXPECT_EQ(h, c.chosen);
        EXPECT_TRUE(platform::destroyCursor(cursor));
    }
}

TEST_F(CursorFileTest, TooLargePictureIsSkippedNotFatal)
{
    const std::string path = write("big.ico", buildIconFile(1, {squareEntry(32), squareEntry(1100)}));
    const platform::IconHandle icon = lumora::loadIconFile(path.c_str());
    ASSERT_NE(icon, 0u);
    int w = 0;
    int h = 0;
    ASSERT_TRUE(platform::getCursorSize(icon, &w, &h));
    EXPECT_EQ(w, 32);
    EXPECT_TRUE(platform::destroyIcon(icon));
    const platform::CursorHandle cursor = lumora::loadCursorFile(path.c_str());
    EXPECT_NE(cursor, 0u);
    EXPECT_TRUE(platform::destroyCursor(cursor));
}

// A FIFO without a writer would block a plain open for ever and a device may never end; both
// are refused at once. The child's alarm only turns a hang into a failure.
TEST_F(CursorFileTest, PathsThatAreNoRegularFileAreRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string fifo = dir_.file("pipe.cur");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir_.path()}) {
        EXPECT_EXIT(
            {
                alarm(60);
                const bool refused =
                    lumora::loadCursorFile(path.c_str()) == 0 && lumora::loadIconFile(path.c_str()) == 0;
                std::exit(refused ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << path;
    }
}

TEST_F(CursorFileTest, UnreadableFilesGiveNothing)
{
    EXPECT_EQ(lumora::loadCursorFile(dir_.file("absent.cur").c_str()), 0u);
    EXPECT_EQ(lumora::loadIconFile(dir_.file("absent.ico").c_str()), 0u);
    EXPECT_EQ(lumora::loadCursorFile(nullptr), 0u);
    EXPECT_EQ(lumora::loadIconFile(write("garbage.ico", {0, 0, 1, 0, 1, 0, 9, 9}).c_str()), 0u);
    EXPECT_EQ(lumora::loadCursorFile(write("picture.cur", buildRgb24(2, 2, {0, 0, 0, 0})).c_str()), 0u)
        << "a BMP file is no cursor";
}

// An Xcursor file whose 65,536 table entries all point at one 64 x 64 picture (803 KB) is no
// cursor and no icon: refused from its table of contents, before a picture is decoded. An
// animation of one picture taking as many pixels as a file could hold is still a cursor.
TEST_F(CursorFileTest, HostileXcursorFilesAreRefusedAndBoundedOnesRead)
{
    XcursorImageContents picture;
    picture.nominalSize = picture.width = picture.height = 64;
    const std::string hostile = write("shared.xcur", buildXcursorSharingOneImage(picture, 65536));
    EXPECT_EQ(lumora::loadCursorFile(hostile.c_str()), 0u);
    EXPECT_EQ(lumora::loadIconFile(hostile.c_str()), 0u);

    const std::string bounded = write("bounded.xcur", buildXcursorSharingOneImage(picture, 256));
    const platform::CursorHandle cursor = lumora::loadCursorFile(bounded.c_str());
    EXPECT_NE(cursor, 0u);
    EXPECT_TRUE(platform::destroyCursor(cursor));
}

// A Windows animated cursor: the frames' pictures of the desktop's size, animated; as an icon,
// the sizes of its first frame.
TEST_F(CursorFileTest, AnimatedCursorFilesLoadAsCursorsAndIcons)
{
    AniContents contents;
    contents.frames = {buildIconFile(2, {squareEntry(32, 0xFF0000), squareEntry(48, 0xFF0000)}),
                       buildIconFile(2, {squareEntry(32, 0x0000FF), squareEntry(48, 0x0000FF)})};
    contents.rates = {10, 20};
    const std::string path = write("busy.ani", buildAni(contents));
    const platform::CursorHandle cursor = lumora::loadCursorFile(path.c_str());
    ASSERT_NE(cursor, 0u) << "an animated cursor gives a cursor";
    int w = 0;
    int h = 0;
    ASSERT_TRUE(platform::getCursorSize(cursor, &w, &h));
    EXPECT_EQ(w, 48) << "the desktop's size";
    EXPECT_EQ(h, 48);
    EXPECT_TRUE(platform::destroyCursor(cursor));

    const platform::IconHandle icon = lumora::loadIconFile(path.c_str());
    ASSERT_NE(icon, 0u) << "an animated cursor gives an icon";
    ASSERT_TRUE(platform::getCursorSize(icon, &w, &h));
    EXPECT_EQ(w, 48);
    EXPECT_TRUE(platform::destroyIcon(icon));

    contents.frames[1] = {0, 0, 2, 0};
    EXPECT_EQ(lumora::loadCursorFile(write("broken.ani", buildAni(contents)).c_str()), 0u)
        << "a frame that is no cursor file";
}

// One registration per process: the main class is registered once.
TEST_F(CursorFileTest, RegistrationSucceedsWithAnUnreadableCursorFile)
{
    const std::string missing = dir_.file("missing.cur");
    const std::string icon = write("app.ico", buildIconFile(1, {squareEntry(32)}));
    SetTypeCursor = FILECURSOR;
    CursorFile = missing.c_str();
    SetTypeIcon = FILEICON;
    IconFile = icon.c_str();
    EXPECT_TRUE(WindowRegister());
    platform::WindowClass main;
    ASSERT_TRUE(platform::getClassInfo("GLWindow", &main));
    EXPECT_EQ(main.cursor, 0u);
    EXPECT_NE(main.icon, 0u);

    platform::WindowClass button;
    ASSERT_TRUE(platform::getClassInfo(SZHOVERCLASS, &button));
    EXPECT_EQ(button.windowProc, &HoverButtonHandler);
    EXPECT_EQ(button.style, 0u);
    EXPECT_EQ(button.background, platform::kNoBackground);
    EXPECT_NE(button.cursor, 0u);
}

}  // namespace
}  // namespace bitmap_tests
