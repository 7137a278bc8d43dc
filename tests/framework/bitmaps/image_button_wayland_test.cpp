// The image button in a real window on a Wayland compositor (a private sway): the button is a
// subsurface of its parent, its cut-out corners transparent and outside its input region. Driven
// through the virtual pointer and checked from grim's pictures.
#include <gtest/gtest.h>

#include <vector>

#include "framework/LumoraImageButton.h"
#include "platform/window.h"
#include "testing_support/wait.h"
#include "tests/framework/bitmaps/image_button_fixture.h"
#include "tests/support/wayland/wayland_testing_support.h"

namespace bitmap_tests {
namespace {

using testing_support::Point;
using testing_support::Rgb;

class ImageButtonWaylandTest : public ImageButtonFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(input_.available()) << input_.problem();
        const testing_support::Rect box = input_.layoutBox();
        input_.moveTo(box.right() - 1, box.bottom() - 1);
        openColouredParent();
    }

    static Point onScreen(platform::WindowHandle window, int x, int y)
    {
        platform::Point p{x, y};
        platform::clientToScreen(window, &p);
        return {p.x, p.y};
    }

    // Pumps until the pixel at p shows `want`. The compositor draws the pointer into the
    // picture, down and right of its position: the tests look above and left of it.
    bool showsColour(Point p, Rgb want)
    {
        return testing_support::waitUntil([&] {
            pump();
            const testing_support::Image pixel = testing_support::wayland::grabArea({p.x, p.y, 1, 1});
            return !pixel.empty() && testing_support::colorDistance(pixel.pixel(0, 0), want) <= 8;
        });
    }

    bool stateBecomes(platform::WindowHandle button, std::uintptr_t state)
    {
        return testing_support::waitUntil([&] {
            pump();
            return platform::getProp(button, HOVERMODE) == state;
        });
    }

    // Made before any window, so the devices exist for the windows' whole life.
    testing_support::wayland::WaylandInput input_;
};

TEST_F(ImageButtonWaylandTest, HoverPressAndReleasePostOneCommand)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 4242);
    ASSERT_NE(button, 0u);
    const Point look = onScreen(button, kSide / 2 - 3, kSide / 2 - 3);
    const Point pointer = onScreen(button, kSide / 2 + 3, kSide / 2 + 3);
    ASSERT_TRUE(showsColour(look, kNormalColour));
    EXPECT_TRUE(showsColour(onScreen(button, 0, 0), kParentColour)) << "key-coloured corners are cut away";

    input_.moveTo(pointer.x, pointer.y);
    EXPECT_TRUE(stateBecomes(button, 2));
    EXPECT_TRUE(showsColour(look, kHoverColour));

    input_.buttonPress(testing_support::kLeftButton);
    EXPECT_TRUE(stateBecomes(button, 3));
    EXPECT_TRUE(showsColour(look, kPressedColour));
    EXPECT_TRUE(gCommands.empty()) << "a press alone posts nothing";

    input_.buttonRelease(testing_support::kLeftButton);
    EXPECT_TRUE(testing_support::waitUntil([] {
        pump();
        return !gCommands.empty();
    }));
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{4242}));
    EXPECT_TRUE(showsColour(look, kNormalColour)) << "after a click the normal picture shows";
}

TEST_F(ImageButtonWaylandTest, PressMoveOutAndReleasePostsNothing)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 5);
    ASSERT_NE(button, 0u);
    const Point look = onScreen(button, kSide / 2 - 3, kSide / 2 - 3);
    const Point pointer = onScreen(button, kSide / 2 + 3, kSide / 2 + 3);
    ASSERT_TRUE(showsColour(look, kNormalColour));
    input_.moveTo(pointer.x, pointer.y);
    ASSERT_TRUE(stateBecomes(button, 2));
    input_.buttonPress(testing_support::kLeftButton);
    ASSERT_TRUE(stateBecomes(button, 3));

    const Point outside = onScreen(button, kSide + 30, kSide + 30);
    input_.moveTo(outside.x, outside.y);
    EXPECT_TRUE(stateBecomes(button, 1));
    EXPECT_TRUE(showsColour(look, kNormalColour)) << "the normal picture shows once the pointer leaves";
    input_.buttonRelease(testing_support::kLeftButton);
    // The release has reached the platform once a click that follows has.
    input_.click(outside.x, outside.y);
    EXPECT_TRUE(testing_support::waitUntil([] {
        pump();
        return gParentPresses == 1;
    }));
    EXPECT_TRUE(gCommands.empty());
}

TEST_F(ImageButtonWaylandTest, AClickOnACutAwayCornerReachesTheParent)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 9);
    ASSERT_NE(button, 0u);
    ASSERT_TRUE(showsColour(onScreen(button, kSide / 2 - 3, kSide / 2 - 3), kNormalColour));
    const Point corner = onScreen(button, 1, 1);
    input_.click(corner.x, corner.y);
    EXPECT_TRUE(testing_support::waitUntil([] {
        pump();
        return gParentPresses == 1;
    })) << "the corner is not part of the button's input region";
    EXPECT_TRUE(gCommands.empty());
    EXPECT_EQ(platform::getProp(button, HOVERMODE), 1u);
}

}  // namespace
}  // namespace bitmap_tests
