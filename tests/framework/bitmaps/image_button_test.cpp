// The image button in a real window, driven as a person would and checked from the screen's
// pictures: the hover and pressed pictures and the cut-out shape as the window system shows
// them. The same cases run on an X server and on a Wayland compositor, where the button is a
// subsurface of its parent, its cut-out corners transparent and outside its input region. Its
// states alone are tested without a display (image_button_state_test).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/LumoraImageButton.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "testing_support/input_driver.h"
#include "testing_support/wait.h"
#include "tests/framework/bitmaps/image_button_fixture.h"

namespace bitmap_tests {
namespace {

using testing_support::Point;
using testing_support::Rgb;

class ImageButtonTest : public ImageButtonFixture {
protected:
    void SetUp() override
    {
        const std::string problem = input_->problem();
        ASSERT_TRUE(problem.empty()) << input_->name() << ": " << problem;
        // Away from every window.
        input_->moveOffEveryWindow();
        openColouredParent();
    }

    // Screen position of a point of a window's client area.
    static Point onScreen(platform::WindowHandle window, int x, int y)
    {
        platform::Point p{x, y};
        platform::clientToScreen(window, &p);
        return {p.x, p.y};
    }
    // Where the tests look at a button, and where they put the pointer on it: a compositor draws
    // the pointer into the picture, down and right of its position.
    static Point look(platform::WindowHandle button)
    {
        return onScreen(button, kSide / 2 - 3, kSide / 2 - 3);
    }
    static Point over(platform::WindowHandle button)
    {
        return onScreen(button, kSide / 2 + 3, kSide / 2 + 3);
    }

    // Pumps until the pixel at p shows `want`.
    bool showsColour(Point p, Rgb want)
    {
        return testing_support::waitUntil([&] {
            pump();
            const testing_support::Image pixel = input_->grab({p.x, p.y, 1, 1});
            return !pixel.empty() && testing_support::colorDistance(pixel.pixel(0, 0), want) <= 8;
        });
    }

    bool stateBecomes(platform::WindowHandle button, std::uintptr_t state)
    {
        // The property is set in this process and says nothing about the screen, so tests that
        // care about the picture call showsColour as well.
        return testing_support::waitUntil([&] {
            pump();
            return platform::getProp(button, HOVERMODE) == state;
        });
    }

    // Takes in everything the input so far has caused, so that what did not happen can be
    // checked.
    void settle()
    {
        input_->settle();
        pump();
    }

    // Made before any window, so a compositor's devices exist for the windows' whole life.
    std::unique_ptr<testing_support::InputDriver> input_ = testing_support::makeInputDriver();
};

TEST_F(ImageButtonTest, TakesThePictureSizeWhereItWasPlaced)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 7);
    ASSERT_NE(button, 0u);
    platform::Rect rect;
    platform::Rect parentRect;
    ASSERT_TRUE(platform::getWindowRect(button, &rect));
    ASSERT_TRUE(platform::getWindowRect(parent_, &parentRect));
    // Window rectangles are in screen coordinates, so size and offset from the parent are both
    // taken as differences.
    EXPECT_EQ(rect.right - rect.left, kSide);
    EXPECT_EQ(rect.bottom - rect.top, kSide);
    EXPECT_EQ(rect.left - parentRect.left, 40) << "the button stays where it was created";
    EXPECT_EQ(rect.top - parentRect.top, 30);
    EXPECT_EQ(platform::getProp(button, HOVERMODE), 1u);
    EXPECT_NE(platform::getProp(button, NORMALBMP), 0u);
    EXPECT_NE(platform::getProp(button, HOVERBMP), 0u);
    EXPECT_NE(platform::getProp(button, PRESSBMP), 0u);
    EXPECT_NE(platform::getProp(button, BUTTONRGN), 0u);

    EXPECT_TRUE(showsColour(onScreen(button, kSide / 2, kSide / 2), kNormalColour));
    // Pixel (0, 0) is 200 in squared distance from the disc's centre, above the 100 allowed, so
    // the parent's background must show there.
    EXPECT_TRUE(showsColour(onScreen(button, 0, 0), kParentColour)) << "key-coloured corners are cut away";
}

TEST_F(ImageButtonTest, HoverPressAndReleasePostOneCommand)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 4242);
    ASSERT_NE(button, 0u);
    const Point centre = look(button);
    const Point pointer = over(button);
    ASSERT_TRUE(showsColour(centre, kNormalColour));

    input_->moveTo(pointer.x, pointer.y);
    EXPECT_TRUE(stateBecomes(button, 2));
    EXPECT_TRUE(showsColour(centre, kHoverColour));

    input_->buttonPress(testing_support::kLeftButton);
    EXPECT_TRUE(stateBecomes(button, 3));
    EXPECT_TRUE(showsColour(centre, kPressedColour));
    EXPECT_TRUE(gCommands.empty()) << "a press alone posts nothing";

    input_->buttonRelease(testing_support::kLeftButton);
    EXPECT_TRUE(testing_support::waitUntil([] {
        pump();
        return !gCommands.empty();
    }));
    settle();
    ASSERT_EQ(gCommands.size(), 1u);
    EXPECT_EQ(gCommands[0], 4242);
    EXPECT_EQ(gCommandLParams[0], 0);
    EXPECT_EQ(platform::getProp(button, HOVERMODE), 1u);
    EXPECT_TRUE(showsColour(centre, kNormalColour)) << "after a click the normal picture shows";
}

TEST_F(ImageButtonTest, PressMoveOutAndReleasePostsNothing)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 5);
    ASSERT_NE(button, 0u);
    const Point centre = look(button);
    const Point pointer = over(button);
    ASSERT_TRUE(showsColour(centre, kNormalColour));
    input_->moveTo(pointer.x, pointer.y);
    ASSERT_TRUE(stateBecomes(button, 2));
    input_->buttonPress(testing_support::kLeftButton);
    ASSERT_TRUE(stateBecomes(button, 3));

    const Point outside = onScreen(button, kSide + 30, kSide + 30);
    input_->moveTo(outside.x, outside.y);
    EXPECT_TRUE(stateBecomes(button, 1));
    EXPECT_TRUE(showsColour(centre, kNormalColour)) << "the normal picture shows once the pointer leaves";
    input_->buttonRelease(testing_support::kLeftButton);
    settle();
    EXPECT_TRUE(gCommands.empty());
    // A click that follows reaches the parent.
    input_->click(outside.x, outside.y);
    EXPECT_TRUE(testing_support::waitUntil([] {
        pump();
        return gParentPresses == 1;
    }));
    settle();
    EXPECT_TRUE(gCommands.empty());
}

TEST_F(ImageButtonTest, MovingBackInWithTheButtonDownPressesAgain)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 8);
    ASSERT_NE(button, 0u);
    const Point centre = look(button);
    const Point pointer = over(button);
    const Point outside = onScreen(button, kSide + 30, kSide / 2);
    ASSERT_TRUE(showsColour(centre, kNormalColour));
    input_->moveTo(pointer.x, pointer.y);
    ASSERT_TRUE(stateBecomes(button, 2));
    input_->buttonPress(testing_support::kLeftButton);
    ASSERT_TRUE(stateBecomes(button, 3));
    input_->moveTo(outside.x, outside.y);
    ASSERT_TRUE(stateBecomes(button, 1));

    input_->moveTo(pointer.x, pointer.y);
    EXPECT_TRUE(stateBecomes(button, 3)) << "entering with the left button down shows the pressed picture";
    EXPECT_TRUE(showsColour(centre, kPressedColour));
    input_->buttonRelease(testing_support::kLeftButton);
    EXPECT_TRUE(testing_support::waitUntil([] {
        pump();
        return !gCommands.empty();
    }));
    settle();
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{8}));
}

TEST_F(ImageButtonTest, TheRightButtonShowsPressedButNeverClicks)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 10);
    ASSERT_NE(button, 0u);
    const Point centre = look(button);
    const Point pointer = over(button);
    ASSERT_TRUE(showsColour(centre, kNormalColour));
    // Pressed over the parent, away from the button.
    const Point outside = onScreen(button, kSide + 30, kSide / 2);
    input_->moveTo(outside.x, outside.y);
    input_->buttonPress(testing_support::kRightButton);
    input_->moveTo(pointer.x, pointer.y);
    EXPECT_TRUE(stateBecomes(button, 3));
    EXPECT_TRUE(showsColour(centre, kPressedColour));
    input_->buttonRelease(testing_support::kRightButton);
    settle();
    EXPECT_TRUE(gCommands.empty());
    EXPECT_EQ(platform::getProp(button, HOVERMODE), 3u) << "a right-button release changes nothing";
}

TEST_F(ImageButtonTest, ClickOnACutAwayCornerReachesTheParent)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 6);
    ASSERT_NE(button, 0u);
    const Point corner = onScreen(button, 1, 1);
    ASSERT_TRUE(showsColour(look(button), kNormalColour));
    input_->click(corner.x, corner.y);
    EXPECT_TRUE(testing_support::waitUntil([] {
        pump();
        return gParentPresses == 1;
    })) << "the corner is not part of the button's input region";
    settle();
    EXPECT_TRUE(gCommands.empty());
    EXPECT_EQ(platform::getProp(button, HOVERMODE), 1u);
}

}  // namespace
}  // namespace bitmap_tests
