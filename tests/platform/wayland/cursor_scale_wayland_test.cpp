// Cursors on an output of scale 2 (a private sway, scripts/with-sway --scale 2): a theme's cursor
// and a cursor file with a picture for that scale show that picture, twice the desktop's size in
// pixels and the desktop's size in the layout's units, their hot spot on the pointer; a cursor
// the program made of pixels has as many units as pixels. The compositor draws the cursor into
// what grim sees, at the output's pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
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

constexpr int kDesktopSize = 24;
// The picture of the desktop's size and the one of twice it, told apart by their colour.
constexpr std::uint32_t kSingle = 0xFFFF2000;
constexpr std::uint32_t kDouble = 0xFF00C0FF;
const Rgb kDoubleColour{0, 192, 255};
const Rgb kWindowColour{0, 0, 0};

// An Xcursor file with a square of the desktop's size and one of twice it, each with its hot
// spot in the middle.
std::vector<std::uint8_t> twoSizeCursor()
{
    std::vector<bitmap_tests::XcursorImageContents> images(2);
    for (int i = 0; i < 2; ++i) {
        const std::uint32_t side = kDesktopSize * (i + 1);
        images[i].nominalSize = images[i].width = images[i].height = side;
        images[i].hotX = images[i].hotY = side / 2;
        images[i].fill = i == 0 ? kSingle : kDouble;
    }
    return bitmap_tests::buildXcursor(images);
}

class CursorScaleWaylandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(icons_.path().empty());
        const std::filesystem::path cursors = std::filesystem::path(icons_.path()) / "doubled" / "cursors";
        std::filesystem::create_directories(cursors);
        ASSERT_TRUE(bitmap_tests::writeFile((cursors / "crosshair").string(), twoSizeCursor()));
        setenv("XCURSOR_PATH", icons_.path().c_str(), 1);
        setenv("XCURSOR_THEME", "doubled", 1);
        setenv("XCURSOR_SIZE", std::to_string(kDesktopSize).c_str(), 1);

        const std::vector<wl::SwayOutput> outputs = wl::swayOutputs();
        ASSERT_EQ(outputs.size(), 1u);
        ASSERT_EQ(outputs.front().area.width, 640) << "a 1280x1024 output at scale 2";
        ASSERT_TRUE(input_.available()) << input_.problem();
        const testing_support::Rect box = input_.layoutBox();
        input_.moveTo(box.right() - 1, box.bottom() - 1);
        ASSERT_TRUE(initialize()) << lastError();
    }

    // Shows a window with the cursor, puts the pointer in it and waits until a square of `side`
    // layout units, its middle on the pointer, shows all `colour` at the output's pixels.
    ::testing::AssertionResult showsAt(CursorHandle cursor, const char* name, int side, const Rgb& colour)
    {
        WindowClass cls;
        cls.windowProc = defWindowProc;
        cls.background = rgb(kWindowColour.r, kWindowColour.g, kWindowColour.b);
        cls.cursor = cursor;
        cls.className = name;
        if (registerClass(cls) == 0)
            return ::testing::AssertionFailure() << "no class";
        const WindowHandle window =
            createWindow(0, name, name, WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, 0, 0, nullptr);
        std::optional<wl::SwayWindow> shown;
        if (window == 0 || !platform_test::pumpUntil([&] {
                return (shown = wl::findWindowByTitle(name, std::chrono::milliseconds(0))).has_value();
            }))
            return ::testing::AssertionFailure() << "no window";
        const testing_support::Point at{shown->area.x + 100, shown->area.y + 70};
        input_.moveTo(at.x + 1, at.y);
        input_.moveTo(at.x, at.y);
        // The pointer stands in the middle of its unit, a pixel of the output right and down from
        // the unit's corner: the square is one pixel further, and nothing of its colour around it.
        const testing_support::Rect under{at.x - side / 2, at.y - side / 2, side + 1, side + 1};
        const testing_support::Rect square{1, 1, 2 * side, 2 * side};
        testing_support::Image picture;
        const bool seen = platform_test::pumpUntil([&] {
            picture = wl::grabArea(under, 2);
            const auto same = testing_support::near(colour, 2);
            return testing_support::countPixels(picture, square, same) == square.width * square.height &&
                   testing_support::countPixels(picture, same) == square.width * square.height;
        });
        destroyWindow(window);
        platform_test::drainQueue();
        if (seen)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "saved as " << testing_support::saveArtifact(picture, name);
    }

    bitmap_tests::TempDir icons_;
    wl::WaylandInput input_;
};

TEST_F(CursorScaleWaylandTest, ThemeAndFileCursorsShowTheirPictureForTheScale)
{
    EXPECT_EQ(desktopCursorSize(), 2 * kDesktopSize) << "cursors are read for the output's pixels";
    EXPECT_TRUE(showsAt(loadSystemCursor(IDC_CROSS), "theme cursor at scale 2", kDesktopSize, kDoubleColour))
        << "the theme's picture of twice the size, a desktop's size across";

    const std::string file = icons_.file("two-sizes.xcursor");
    ASSERT_TRUE(bitmap_tests::writeFile(file, twoSizeCursor()));
    const CursorHandle fromFile = loadCursorFromFile(file.c_str());
    ASSERT_NE(fromFile, 0u) << lastError();
    EXPECT_TRUE(showsAt(fromFile, "file cursor at scale 2", kDesktopSize, kDoubleColour));

    // A program's own picture, even one of twice the desktop's size, is as many units as it has
    // pixels, as on an output of scale 1.
    const std::vector<std::uint32_t> pixels(48 * 48, kSingle);
    const CursorHandle own = createCursorFromPixels(48, 48, 24, 24, pixels.data());
    ASSERT_NE(own, 0u);
    EXPECT_TRUE(showsAt(own, "pixel cursor at scale 2", 48, {255, 32, 0}));
}

}  // namespace
