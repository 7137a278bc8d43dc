// The pointer's picture on a Wayland compositor (a private sway): the compositor draws it into
// what grim sees, so a window class's cursor can be checked there pixel for pixel: cursors of
// pixels, of the theme, and of .cur, Xcursor and animated (.ani) files, the last frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/window.h"
#include "testing_support/png_file.h"
#include "testing_support/wait.h"
#include "testing_support/wayland/wayland_testing_support.h"
#include "tests/platform/message_log.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/cursor_file_builder.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform;
namespace wl = testing_support::wayland;
using testing_support::Rgb;

// Puts windows whose class carries a chosen cursor on the compositor, moves a virtual pointer over
// them and counts colours in screen grabs taken around it. windowWithCursor makes the window for
// both tests; the file cases wrap it in FileCursorShown, which also places the pointer and
// destroys the window at the end of its scope. The compositor answers in its own time, so windows
// and pictures are polled for through pumpUntil instead of being read once.
constexpr int kSide = 16;
// Black is far from the colours of the test squares, so the window's background can't be counted
// as part of one.
const Rgb kWindowColour{0, 0, 0};

// The cursor belongs to the class, not the window, so each case passes a class name of its own.
// Returns 0 when either the class or the window can't be made.
WindowHandle windowWithCursor(const char* className, const char* title, CursorHandle cursor)
{
    WindowClass cls;
    cls.windowProc = defWindowProc;
    cls.background = rgb(kWindowColour.r, kWindowColour.g, kWindowColour.b);
    cls.cursor = cursor;
    cls.className = className;
    if (registerClass(cls) == 0)
        return 0;
    return createWindow(0, className, title, WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, 0, 0, nullptr);
}

TEST(CursorWaylandTest, APixelCursorShowsItsPixelsAtThePointerAndASystemOneShowsToo)
{
    wl::WaylandInput input;
    ASSERT_TRUE(input.available()) << input.problem();
    const testing_support::Rect box = input.layoutBox();
    input.moveTo(box.right() - 1, box.bottom() - 1);
    ASSERT_TRUE(initialize()) << lastError();

    // A square of two colours, its hot spot in the middle.
    std::vector<std::uint32_t> pixels(kSide * kSide);
    // Rows 0 to 7 are opaque (255, 32, 0) and rows 8 to 15 opaque (0, 192, 255). Unlike halves
    // also catch a picture turned upside down or with red and blue swapped.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) pixels[y * kSide + x] = y < kSide / 2 ? 0xFFFF2000u : 0xFF00C0FFu;
    const CursorHandle square = createCursorFromPixels(kSide, kSide, kSide / 2, kSide / 2, pixels.data());
    ASSERT_NE(square, 0u);
    const WindowHandle window = windowWithCursor("WaylandCursorTest", "cursor test", square);
    ASSERT_NE(window, 0u);
    std::optional<wl::SwayWindow> shown;
    // With a wait of zero each search is a single look, which leaves the repeating to pumpUntil.
    ASSERT_TRUE(platform_test::pumpUntil([&] {
        return (shown = wl::findWindowByTitle("cursor test", std::chrono::milliseconds(0))).has_value();
    }));

    // The compositor chooses the window's place, so the point is taken from the area it reports.
    // At (100, 70) in a 200 x 150 window the whole square, 8 pixels to each side, stays inside.
    const testing_support::Point at{shown->area.x + 100, shown->area.y + 70};
    ASSERT_TRUE(input.moveTo(at.x, at.y));
    // With the pointer at (500, 300) this covers 492 to 507 across and 292 to 307 down. A
    // misplaced hot spot would shift the square out of it and the counts would fall short.
    const testing_support::Rect under{at.x - kSide / 2, at.y - kSide / 2, kSide, kSide};
    testing_support::Image picture;
    EXPECT_TRUE(platform_test::pumpUntil([&] {
        picture = wl::grabArea(under);
        // Each half must have all 16 * 16 / 2 = 128 of its pixels in its colour.
        return testing_support::countPixels(picture, {0, 0, kSide, kSide / 2},
                                            testing_support::near({255, 32, 0}, 2)) == kSide * kSide / 2 &&
               testing_support::countPixels(picture, {0, kSide / 2, kSide, kSide / 2},
                                            testing_support::near({0, 192, 255}, 2)) == kSide * kSide / 2;
    })) << "the square, its hot spot on the pointer; saved as "
        << testing_support::saveArtifact(picture, "wayland-pixel-cursor");
    destroyWindow(window);
    platform_test::drainQueue();

    // A theme cursor: something other than the window's black shows at the pointer.
    const WindowHandle cross =
        windowWithCursor("WaylandCrossTest", "cross test", loadSystemCursor(IDC_CROSS));
    ASSERT_NE(cross, 0u);
    ASSERT_TRUE(platform_test::pumpUntil(
        [&] { return wl::findWindowByTitle("cross test", std::chrono::milliseconds(0)).has_value(); }));
    // The pointer still stands at this point from the first window, so it steps one pixel aside
    // and back to make a real motion over the new one.
    input.moveTo(at.x + 1, at.y);
    input.moveTo(at.x, at.y);
    // The theme decides the cross's shape and colours, so it is enough that more than 10 pixels
    // differ clearly from the background.
    EXPECT_TRUE(platform_test::pumpUntil([&] {
        picture = wl::grabArea({at.x - 12, at.y - 12, 24, 24});
        return testing_support::countPixels(picture, testing_support::notNear(kWindowColour, 40)) > 10;
    })) << "no cursor at the pointer";
    destroyWindow(cross);
}

// A .cur file of one square of a colour (0xRRGGBB), opaque, its hot spot in the middle.
std::vector<std::uint8_t> squareCursorFile(std::uint32_t colour)
{
    bitmap_tests::IconEntryContents entry;
    entry.picture.width = entry.picture.height = kSide;
    entry.picture.pixels.assign(kSide * kSide, colour);
    entry.mask.assign(entry.picture.pixels.size(), false);
    entry.hotX = entry.hotY = kSide / 2;
    // Type 2 in the file's header marks a cursor; type 1 would be an icon, which has no hot spot.
    return bitmap_tests::buildIconFile(2, {entry});
}

// Shows a window whose class cursor is `cursor` and puts the pointer in it.
class FileCursorShown {
public:
    // A constructor can't use ASSERT macros, so on failure it returns early with shownOk_ still
    // false, and the caller must check ok() before anything else.
    FileCursorShown(wl::WaylandInput& input, const char* name, CursorHandle cursor)
        : window_(windowWithCursor(name, name, cursor))
    {
        std::optional<wl::SwayWindow> shown;
        if (window_ == 0 || !platform_test::pumpUntil([&] {
                return (shown = wl::findWindowByTitle(name, std::chrono::milliseconds(0))).has_value();
            }))
            return;
        at_ = testing_support::Point{shown->area.x + 100, shown->area.y + 70};
        input.moveTo(at_.x + 1, at_.y);
        shownOk_ = input.moveTo(at_.x, at_.y);
    }
    // Draining the queue here keeps this window's last messages from reaching the next case.
    ~FileCursorShown()
    {
        if (window_ != 0)
            destroyWindow(window_);
        platform_test::drainQueue();
    }
    bool ok() const { return shownOk_; }
    // Waits until the square around the pointer is all `colour`, saving the picture when it never is.
    ::testing::AssertionResult showsSquareOf(const Rgb& colour, const char* artifact) const
    {
        const testing_support::Rect under{at_.x - kSide / 2, at_.y - kSide / 2, kSide, kSide};
        testing_support::Image picture;
        // The picture is grabbed anew on each try, so a failure saves the last one seen. An
        // animated cursor passes as soon as one grab holds the wanted frame.
        if (platform_test::pumpUntil([&] {
                picture = wl::grabArea(under);
                return testing_support::countPixels(picture, {0, 0, kSide, kSide},
                                                    testing_support::near(colour, 2)) == kSide * kSide;
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "saved as " << testing_support::saveArtifact(picture, artifact);
    }

private:
    WindowHandle window_ = 0;
    testing_support::Point at_;
    bool shownOk_ = false;
};

TEST(CursorWaylandTest, CurXcursorAndAnimatedCursorFilesShowAtThePointer)
{
    wl::WaylandInput input;
    ASSERT_TRUE(input.available()) << input.problem();
    const testing_support::Rect box = input.layoutBox();
    input.moveTo(box.right() - 1, box.bottom() - 1);
    ASSERT_TRUE(initialize()) << lastError();
    bitmap_tests::TempDir files;
    ASSERT_FALSE(files.path().empty());

    const std::string cur = files.file("square.cur");
    ASSERT_TRUE(bitmap_tests::writeFile(cur, squareCursorFile(0xFF2000)));
    {
        const CursorHandle cursor = loadCursorFromFile(cur.c_str());
        ASSERT_NE(cursor, 0u) << lastError();
        FileCursorShown shown(input, "cur file test", cursor);
        ASSERT_TRUE(shown.ok());
        EXPECT_TRUE(shown.showsSquareOf({255, 32, 0}, "wayland-cur-file-cursor")) << "the .cur file's square";
    }

    bitmap_tests::XcursorImageContents image;
    image.nominalSize = image.width = image.height = kSide;
    image.hotX = image.hotY = kSide / 2;
    // The top byte is alpha, here fully opaque, unlike the 0xRRGGBB colours given to
    // squareCursorFile.
    image.fill = 0xFF00C0FF;
    const std::string xcursor = files.file("square.xcursor");
    ASSERT_TRUE(bitmap_tests::writeFile(xcursor, bitmap_tests::buildXcursor({image})));
    {
        const CursorHandle cursor = loadCursorFromFile(xcursor.c_str());
        ASSERT_NE(cursor, 0u) << lastError();
        FileCursorShown shown(input, "xcursor file test", cursor);
        ASSERT_TRUE(shown.ok());
        EXPECT_TRUE(shown.showsSquareOf({0, 192, 255}, "wayland-xcursor-file-cursor"))
            << "the Xcursor file's square";
    }

    // Two frames of a tenth of a second each: both show in turn on the cursor surface.
    bitmap_tests::AniContents ani;
    // Each frame of the animation is a complete .cur file.
    ani.frames = {squareCursorFile(0x20FF20), squareCursorFile(0xFF20FF)};
    // The rate counts sixtieths of a second: 6 / 60 is 0.1 s a frame.
    ani.defaultRate = 6;
    const std::string animated = files.file("blink.ani");
    ASSERT_TRUE(bitmap_tests::writeFile(animated, bitmap_tests::buildAni(ani)));
    {
        const CursorHandle cursor = loadCursorFromFile(animated.c_str());
        ASSERT_NE(cursor, 0u) << lastError();
        FileCursorShown shown(input, "ani file test", cursor);
        ASSERT_TRUE(shown.ok());
        EXPECT_TRUE(shown.showsSquareOf({32, 255, 32}, "wayland-ani-first-frame")) << "the first frame";
        EXPECT_TRUE(shown.showsSquareOf({255, 32, 255}, "wayland-ani-second-frame")) << "the second frame";
        // Seeing the first colour after the second proves that the animation loops; one that
        // stopped on its last frame would fail here.
        EXPECT_TRUE(shown.showsSquareOf({32, 255, 32}, "wayland-ani-first-frame-again")) << "round again";
    }
}

}  // namespace
