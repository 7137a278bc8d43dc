// System cursors, cursor files and pictures made from pixels, as the server
// shows them over a window.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with it.
#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/Xfixes.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/window.h"
#include "platform/x11/x11_platform.h"
#include "testing_support/testing_support.h"
#include "tests/platform/message_log.h"

namespace {

using namespace platform;

// Checks cursors from two sides: through the platform calls that make, measure and destroy them,
// and through X11, where the stored image, the native cursor and the picture the server shows can
// be read. Each test runs once the fixture has initialized the platform. Files for the loaders are
// written to the test's temporary directory, with the process id in the name so that test
// processes running at once do not overwrite each other's, and removed after they are read. A
// handle of 0 means failure throughout.
std::string temporaryPath(const char* name)
{
    return std::string(::testing::TempDir()) + "/" + std::to_string(getpid()) + "-" + name;
}

class CursorTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without an
    // initialized platform.
    void SetUp() override { ASSERT_TRUE(initialize()) << lastError(); }
};

TEST_F(CursorTest, EverySystemKindLoadsAndIsShared)
{
    const int ids[] = {IDC_ARROW,   IDC_IBEAM,    IDC_WAIT,     IDC_CROSS,       IDC_UPARROW,
                       IDC_SIZE,    IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,      IDC_SIZENS,
                       IDC_SIZEALL, IDC_NO,       IDC_HAND,     IDC_APPSTARTING, IDC_HELP};
    for (int id : ids) {
        const CursorHandle cursor = loadSystemCursor(id);
        EXPECT_NE(cursor, 0u) << id;
        EXPECT_EQ(loadSystemCursor(id), cursor) << id;
        // A handle alone does not prove that there is an X cursor behind it, so the native one is
        // looked up too.
        EXPECT_NE(x11::nativeCursor(cursor), 0u) << id;
        // Shared: destroying leaves it usable.
        EXPECT_TRUE(destroyCursor(cursor));
        EXPECT_NE(x11::nativeCursor(cursor), 0u) << id;
    }
    // Ids outside the list above give 0 instead of some default cursor.
    EXPECT_EQ(loadSystemCursor(0), 0u);
    EXPECT_EQ(loadSystemCursor(32641), 0u);
    EXPECT_EQ(loadSystemCursor(17), 0u);
}

TEST_F(CursorTest, PicturesNeedSaneSizesAndAHotSpotInside)
{
    // One opaque red picture serves all the calls. Alpha is in the top byte and blue in the
    // lowest, so 0xFFFF0000 is full alpha and full red.
    std::vector<std::uint32_t> pixels(8 * 8, 0xFFFF0000u);
    EXPECT_EQ(createCursorFromPixels(0, 8, 0, 0, pixels.data()), 0u);
    EXPECT_EQ(createCursorFromPixels(8, -1, 0, 0, pixels.data()), 0u);
    // The hot spot counts from 0, so in a picture 8 wide x = 8 is one past the last column. The 7,
    // 7 used further down is the last pixel and is accepted.
    EXPECT_EQ(createCursorFromPixels(8, 8, 8, 0, pixels.data()), 0u);
    EXPECT_EQ(createCursorFromPixels(8, 8, 0, -1, pixels.data()), 0u);
    EXPECT_EQ(createCursorFromPixels(8, 8, 0, 0, nullptr), 0u);
    // This asks for 10,000,000,000 pixels, more than 32 bits can count. It has to be refused
    // before any pixel is read, since the buffer holds only 64.
    EXPECT_EQ(createCursorFromPixels(100000, 100000, 0, 0, pixels.data()), 0u);
    EXPECT_EQ(createIconFromPixels(0, 0, pixels.data()), 0u);
    const CursorHandle cursor = createCursorFromPixels(8, 8, 7, 7, pixels.data());
    ASSERT_NE(cursor, 0u);
    int w = 0, h = 0;
    EXPECT_TRUE(getCursorSize(cursor, &w, &h));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    // Unlike a system cursor, one made from pixels really goes: a second destroy and a size query
    // both fail on the old handle.
    EXPECT_TRUE(destroyCursor(cursor));
    EXPECT_FALSE(destroyCursor(cursor));
    EXPECT_FALSE(getCursorSize(cursor, &w, &h));
    EXPECT_EQ(systemApplicationIcon(), loadSystemIcon(IDI_APPLICATION));
    EXPECT_EQ(loadSystemIcon(1), 0u);
}

// A picture for a test file, filled with a single colour so that its first pixel tells which frame
// a loader took.
struct XcursorFrame {
    int size;  // the nominal size; the picture is size x size
    std::uint32_t colour;
};

// Writes the frames in the order given, which the tests rely on: frames of equal nominal size form
// an animation, and the first of them is the one an icon takes. Returns false if the file could
// not be saved.
bool saveXcursorFile(const std::string& path, const std::vector<XcursorFrame>& frames)
{
    // This only makes room for the frames and leaves nimage at 0. The loop raises nimage as it
    // stores each image, and both saving and destroying go by that count.
    XcursorImages* images = XcursorImagesCreate(static_cast<int>(frames.size()));
    for (const XcursorFrame& frame : frames) {
        XcursorImage* image = XcursorImageCreate(frame.size, frame.size);
        // Loaders pick frames by this nominal size, which the format keeps apart from width and
        // height.
        image->size = static_cast<XcursorDim>(frame.size);
        image->xhot = 0;
        image->yhot = 0;
        image->delay = 50;
        std::fill(image->pixels, image->pixels + frame.size * frame.size, frame.colour);
        images->images[images->nimage++] = image;
    }
    const bool saved = XcursorFilenameSaveImages(path.c_str(), images) != 0;
    // Frees the images stored in it as well.
    XcursorImagesDestroy(images);
    return saved;
}

// A cursor takes the frame of the desktop's size, not the largest; an icon takes the first frame
// of each size, largest first, and leaves out a size too large for a window icon.
TEST_F(CursorTest, AnXcursorFileGivesTheDesktopSizeAndAnIconEverySize)
{
    // The desktop's size varies, so the file is built around it: with 24 it holds two frames of
    // 48, one of 24 and one of 300.
    const int desktop = desktopCursorSize();
    ASSERT_GT(desktop, 0);
    ASSERT_LE(desktop * 2, 256);
    const std::string path = temporaryPath("sizes.xcur");
    ASSERT_TRUE(saveXcursorFile(path, {{desktop * 2, 0xFF0000FFu},
                                       {desktop * 2, 0xFF00FF00u},  // the animation's second frame
                                       {desktop, 0xFFFF0000u},
                                       {300, 0xFF808080u}}));

    const CursorHandle cursor = loadCursorFromFile(path.c_str());
    ASSERT_NE(cursor, 0u);
    int w = 0, h = 0;
    ASSERT_TRUE(getCursorSize(cursor, &w, &h));
    EXPECT_EQ(w, desktop);
    // Only the third frame is red, so the colour confirms which picture was taken.
    EXPECT_EQ(x11::findCursor(cursor)->argb[0], 0xFFFF0000u);
    EXPECT_TRUE(destroyCursor(cursor));

    const IconHandle icon = loadIconFromFile(path.c_str());
    std::remove(path.c_str());
    ASSERT_NE(icon, 0u);
    // Icons are found by the same lookup as cursors; the sizes after the largest are in moreSizes.
    const x11::CursorImage* image = x11::findCursor(icon);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, desktop * 2);
    EXPECT_EQ(image->argb[0], 0xFF0000FFu) << "the first frame of its size";
    // Four frames leave one further size: the second frame repeats the first one's size and 300 is
    // too large.
    ASSERT_EQ(image->moreSizes.size(), 1u);
    EXPECT_EQ(image->moreSizes[0].width, desktop);
    EXPECT_EQ(image->moreSizes[0].argb[0], 0xFFFF0000u);
    EXPECT_TRUE(destroyIcon(icon));
    EXPECT_EQ(loadIconFromFile(temporaryPath("missing.xcur").c_str()), 0u);
}

TEST_F(CursorTest, AnXcursorFileLoadsAndBrokenOnesDoNot)
{
    const std::string path = temporaryPath("arrow.xcur");
    XcursorImages* images = XcursorImagesCreate(1);
    // Not square, so that a swap of width and height would show.
    XcursorImage* image = XcursorImageCreate(24, 20);
    ASSERT_NE(image, nullptr);
    image->size = 24;
    image->xhot = 2;
    image->yhot = 3;
    for (int i = 0; i < 24 * 20; ++i) image->pixels[i] = 0xFF00FF00u;
    images->images[0] = image;
    images->nimage = 1;
    ASSERT_TRUE(XcursorFilenameSaveImages(path.c_str(), images));
    XcursorImagesDestroy(images);

    const CursorHandle cursor = loadCursorFromFile(path.c_str());
    ASSERT_NE(cursor, 0u);
    int w = 0, h = 0;
    EXPECT_TRUE(getCursorSize(cursor, &w, &h));
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 20);
    ASSERT_NE(x11::findCursor(cursor), nullptr);
    EXPECT_EQ(x11::findCursor(cursor)->argb[0], 0xFF00FF00u);
    EXPECT_NE(x11::nativeCursor(cursor), 0u);

    // Cut short at several lengths, and not a cursor at all.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // From an empty file to one that lacks just its last byte. Four bytes hold only the magic
    // word, and 16 end before the table of contents.
    for (std::size_t length :
         {std::size_t{0}, std::size_t{4}, std::size_t{16}, bytes.size() / 2, bytes.size() - 1}) {
        const std::string cut = temporaryPath("cut.xcur");
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before the loader opens it.
        std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(length));
        EXPECT_EQ(loadCursorFromFile(cut.c_str()), 0u) << length;
        std::remove(cut.c_str());
    }
    const std::string bmp = temporaryPath("not-a-cursor.bmp");
    std::ofstream(bmp, std::ios::binary) << "BM this is not a cursor";
    EXPECT_EQ(loadCursorFromFile(bmp.c_str()), 0u);
    EXPECT_EQ(loadCursorFromFile(temporaryPath("missing.cur").c_str()), 0u);
    EXPECT_EQ(loadCursorFromFile(nullptr), 0u);
    std::remove(bmp.c_str());
    std::remove(path.c_str());
}

TEST_F(CursorTest, TheClassCursorShowsOverItsWindows)
{
    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    int eventBase = 0, errorBase = 0;
    if (!XFixesQueryExtension(x.display(), &eventBase, &errorBase))
        GTEST_SKIP() << "no XFIXES to read the cursor back";
    std::vector<std::uint32_t> pixels(16 * 16, 0xFFFF0000u);
    // The hot spot's x and y differ, so that a swap of the two would show.
    const CursorHandle cursor = createCursorFromPixels(16, 16, 3, 4, pixels.data());
    ASSERT_NE(cursor, 0u);
    WindowClass cls;
    cls.windowProc = defWindowProc;
    cls.cursor = cursor;
    cls.className = "RedCursorWindow";
    ASSERT_NE(registerClass(cls), 0);
    const WindowHandle window = createWindow(0, "RedCursorWindow", "red cursor", WS_POPUP | WS_VISIBLE, 0, 0,
                                             100, 100, 0, 0, nullptr);
    ASSERT_NE(window, 0u);
    // The pointer moves only after the window is viewable; until then it would be over whatever
    // lies beneath.
    ASSERT_TRUE(platform_test::pumpUntil(
        [&] { return testing_support::isViewable(x.display(), x11::nativeWindow(window)); }));
    Rect rect;
    getWindowRect(window, &rect);
    testing_support::XTestInput input(x.display());
    input.moveTo(rect.left + 50, rect.top + 50);
    bool shown = testing_support::waitUntil([&] {
        XFixesCursorImage* image = XFixesGetCursorImage(x.display());
        // Size, hot spot and colour together tell this cursor from the desktop's own. XFixes gives
        // each pixel as an unsigned long, which may have 64 bits, with the colour in the low 32;
        // the mask drops the rest.
        const bool ours = image != nullptr && image->width == 16 && image->height == 16 && image->xhot == 3 &&
                          image->yhot == 4 && (image->pixels[0] & 0xFFFFFFFFu) == 0xFFFF0000u;
        if (image != nullptr)
            XFree(image);
        return ours;
    });
    EXPECT_TRUE(shown);
    destroyWindow(window);
}

}  // namespace
