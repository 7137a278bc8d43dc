// The image button on Windows, read from the system's own state rather than the screen (where
// Wine may cover a GDI child with an OpenGL surface): the picture each state paints, copied
// from the button window's device context, equals the picture file inside the shape;
// the window's shape is the framework's region of the normal picture, and the system's hit
// testing follows it; hover, press, press-out and click come from real input, and a click
// reaches the parent as a posted WM_COMMAND.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/window/LumoraImageButton.h"
#include "framework/window/LumoraRegion.h"
#include "platform/display.h"
#include "platform/window.h"
#include "testing_support/wait.h"
#include "tests/framework/bitmaps/image_button_fixture.h"
#include "tests/win32/system_input.h"
#include "tests/win32/system_state.h"

namespace bitmap_tests {
namespace {

using win32_test::Button;

constexpr std::uint32_t kNormal = 0xC81E1E;
constexpr std::uint32_t kHover = 0x1EC81E;
constexpr std::uint32_t kPressed = 0x1E1EC8;

class Win32ImageButtonTest : public ImageButtonFixture {
protected:
    void SetUp() override
    {
        // Away from where the windows open, so that no pointer move arrives unasked.
        win32_test::moveTo(platform::screenWidth() - 5, platform::screenHeight() - 5);
        openParent(kNormal, kHover, kPressed, platform::rgb(20, 40, 60));
    }

    static platform::Point onScreen(platform::WindowHandle window, int x, int y)
    {
        platform::Point p{x, y};
        platform::clientToScreen(window, &p);
        return p;
    }

    static bool stateBecomes(platform::WindowHandle button, std::uintptr_t state)
    {
        return testing_support::waitUntil([&] {
            pump();
            return platform::getProp(button, HOVERMODE) == state;
        });
    }

    // True when the button's painting shows `colour` at every pixel inside its shape (the
    // window's region, which holds the disc).
    static bool paintsNow(platform::WindowHandle button, std::uint32_t colour)
    {
        std::vector<win32_test::RegionRect> shape;
        if (!win32_test::windowRegion(button, shape) || shape.empty())
            return false;
        const win32_test::Painting p = win32_test::paintingOf(button);
        if (p.width != kSide || p.height != kSide)
            return false;
        for (const win32_test::RegionRect& r : shape)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if (p.at(x, y) != colour)
                        return false;
        return true;
    }

    static bool paints(platform::WindowHandle button, std::uint32_t colour)
    {
        return testing_support::waitUntil([&] {
            pump();
            return paintsNow(button, colour);
        });
    }

    platform::WindowHandle button_ = 0;
    platform::Point centre_{};
};

TEST_F(Win32ImageButtonTest, EachStatePaintsItsPictureAndAClickPostsTheCommand)
{
    button_ = makeButton(dir_.file("btn"), 4242);
    ASSERT_NE(button_, 0u);
    centre_ = onScreen(button_, kSide / 2, kSide / 2);
    EXPECT_TRUE(paints(button_, kNormal)) << "normal picture";

    win32_test::moveTo(centre_.x, centre_.y);
    ASSERT_TRUE(stateBecomes(button_, 2));
    EXPECT_TRUE(paints(button_, kHover)) << "hover picture";

    win32_test::buttonPress(Button::Left);
    ASSERT_TRUE(stateBecomes(button_, 3));
    EXPECT_TRUE(paints(button_, kPressed)) << "pressed picture";
    EXPECT_TRUE(gCommands.empty()) << "a press alone posts nothing";

    win32_test::buttonRelease(Button::Left);
    EXPECT_TRUE(testing_support::waitUntil([] {
        pump();
        return !gCommands.empty();
    }));
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{4242}));
    EXPECT_EQ(gCommandLParams, (std::vector<std::intptr_t>{0}));
    // The click ends in the normal state; the system then sends a pointer move for the
    // released capture, which may bring the hover state back at once.
    std::uintptr_t state = 0;
    EXPECT_TRUE(testing_support::waitUntil([&] {
        pump();
        state = platform::getProp(button_, HOVERMODE);
        return (state == 1 && paintsNow(button_, kNormal)) || (state == 2 && paintsNow(button_, kHover));
    })) << "after a click, the picture of its state "
        << state;
}

TEST_F(Win32ImageButtonTest, PressMoveOutAndReleasePostsNothing)
{
    button_ = makeButton(dir_.file("btn"), 5);
    ASSERT_NE(button_, 0u);
    centre_ = onScreen(button_, kSide / 2, kSide / 2);
    win32_test::moveTo(centre_.x, centre_.y);
    ASSERT_TRUE(stateBecomes(button_, 2));
    win32_test::buttonPress(Button::Left);
    ASSERT_TRUE(stateBecomes(button_, 3));

    const platform::Point outside = onScreen(button_, kSide + 30, kSide + 30);
    win32_test::moveTo(outside.x, outside.y);
    EXPECT_TRUE(stateBecomes(button_, 1));
    EXPECT_TRUE(paints(button_, kNormal)) << "the normal picture shows once the pointer leaves";
    win32_test::buttonRelease(Button::Left);
    // Input is handled in order: once the move back in shows, the release has been handled.
    win32_test::moveTo(centre_.x, centre_.y);
    EXPECT_TRUE(stateBecomes(button_, 2));
    pump();
    EXPECT_TRUE(gCommands.empty());
}

TEST_F(Win32ImageButtonTest, TheShapeIsThePicturesRegionAndHitTestingFollowsIt)
{
    button_ = makeButton(dir_.file("btn"), 6);
    ASSERT_NE(button_, 0u);
    std::vector<win32_test::RegionRect> shape;
    ASSERT_TRUE(win32_test::windowRegion(button_, shape));
    const HRGN expected = BitmapToRegion(dir_.file("btnN.BMP"), 0xFF00FF, 1);
    ASSERT_NE(expected, 0u);
    std::vector<win32_test::RegionRect> want;
    for (const platform::Rect& r : lumora::regionRectangles(expected))
        want.push_back(win32_test::RegionRect{r.left, r.top, r.right, r.bottom});
    DeleteObject(expected);
    EXPECT_EQ(shape, want);
    EXPECT_GT(shape.size(), 5u) << "a disc is no rectangle";

    // A cut-away corner belongs to the parent: a click there presses the parent, not the button.
    const platform::Point corner = onScreen(button_, 1, 1);
    win32_test::click(corner.x, corner.y);
    EXPECT_TRUE(testing_support::waitUntil([] {
        pump();
        return gParentPresses == 1;
    }));
    EXPECT_TRUE(gCommands.empty());
    EXPECT_EQ(platform::getProp(button_, HOVERMODE), 1u);
}

}  // namespace
}  // namespace bitmap_tests
