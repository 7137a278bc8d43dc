// The pointer's picture on a Wayland compositor (a private sway): the compositor draws it into
// what grim sees, so a window class's cursor can be checked there pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/window.h"
#include "testing_support/png_file.h"
#include "testing_support/wait.h"
#include "tests/platform/message_log.h"
#include "tests/support/wayland/wayland_testing_support.h"

namespace {

using namespace platform;
namespace wl = testing_support::wayland;
using testing_support::Rgb;

// Opens a window whose class carries a chosen cursor, moves the virtual pointer over it and looks
// for the cursor's colours in a grab of the screen. The test does this twice through
// windowWithCursor, first with a square built from pixels, then with a system cursor. Both waits
// go through pumpUntil, so the client keeps handling its own messages while the compositor catches
// up. The point found in the first window is used again for the second.
constexpr int kSide = 16;
const Rgb kWindowColour{0, 0, 0};

// The cursor belongs to the class, not to the window, so each call registers a class name of its
// own. A failed registration gives 0, which the callers assert against.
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
    // Rows 0 to 7 must read back as {255, 32, 0} and rows 8 to 15 as {0, 192, 255}, 128 pixels
    // each.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) pixels[y * kSide + x] = y < kSide / 2 ? 0xFFFF2000u : 0xFF00C0FFu;
    const CursorHandle square = createCursorFromPixels(kSide, kSide, kSide / 2, kSide / 2, pixels.data());
    ASSERT_NE(square, 0u);
    const WindowHandle window = windowWithCursor("WaylandCursorTest", "cursor test", square);
    ASSERT_NE(window, 0u);
    std::optional<wl::SwayWindow> shown;
    // The lookup itself does not wait: a blocking one would stop the pumping the window needs to
    // appear.
    ASSERT_TRUE(platform_test::pumpUntil([&] {
        return (shown = wl::findWindowByTitle("cursor test", std::chrono::milliseconds(0))).has_value();
    }));

    const testing_support::Point at{shown->area.x + 100, shown->area.y + 70};
    ASSERT_TRUE(input.moveTo(at.x, at.y));
    // With the hot spot at (8, 8), the square starts 8 pixels left of and above the pointer.
    const testing_support::Rect under{at.x - kSide / 2, at.y - kSide / 2, kSide, kSide};
    testing_support::Image picture;
    EXPECT_TRUE(platform_test::pumpUntil([&] {
        picture = wl::grabArea(under);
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
    // The pointer already stands at this point from the first window, so it steps aside and back
    // to give the new window real motion.
    input.moveTo(at.x + 1, at.y);
    input.moveTo(at.x, at.y);
    EXPECT_TRUE(platform_test::pumpUntil([&] {
        picture = wl::grabArea({at.x - 12, at.y - 12, 24, 24});
        // The shape depends on the theme, so more than 10 of the 576 pixels are enough.
        return testing_support::countPixels(picture, testing_support::notNear(kWindowColour, 40)) > 10;
    })) << "no cursor at the pointer";
    destroyWindow(cross);
}

}  // namespace
