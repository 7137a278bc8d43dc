// The image button in a real window on a private X server, driven with XTest and checked from
// screenshots: the hover and pressed pictures and the cut-out shape as the server shows them.
// Its states alone are tested without a display (image_button_state_test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/LumoraImageButton.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "testing_support/screenshot.h"
#include "testing_support/wait.h"
#include "testing_support/x_connection.h"
#include "testing_support/xtest_input.h"
#include "tests/framework/bitmaps/image_button_fixture.h"

namespace bitmap_tests {
namespace {

using testing_support::Rgb;

// These tests move the server's pointer through XTest and check two results separately: the
// HOVERMODE property for the state (1 normal, 2 hover, 3 pressed) and a screen pixel for the
// picture shown. Input takes effect some time after the call that sends it, so expected changes
// are awaited by helpers that pump on each try. Checks that something did not happen come after
// settle instead, since there is nothing to wait for. The tests also wait between input steps, so
// that each step meets the state the one before it produced.
class ImageButtonTest : public ImageButtonFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x_.ok());
        ASSERT_TRUE(input_.available());
        ASSERT_TRUE(x_.waitForWindowManager());
        openColouredParent();
        // A fatal failure while the parent is opened ends only the method it occurs in, so it is
        // asked for here before the pointer is moved.
        if (HasFatalFailure())
            return;
        // Park the pointer away from every window.
        input_.moveTo(5, 5);
    }

    // Screen position of a point of a window's client area.
    static testing_support::Point onScreen(platform::WindowHandle window, int x, int y)
    {
        // The platform converts its own point type in place; the result is copied into the type
        // that the input and screenshot helpers take.
        platform::Point p{x, y};
        platform::clientToScreen(window, &p);
        return {p.x, p.y};
    }

    Rgb colourAt(testing_support::Point p)
    {
        // The picture is 1 x 1 with its corner at p, so its pixel (0, 0) is the screen pixel at p.
        const testing_support::Image image = testing_support::grabRect(x_.display(), {p.x, p.y, 1, 1});
        return image.pixel(0, 0);
    }

    // Pumps until the pixel at p shows `want` (screenshots are taken from our own connection).
    bool showsColour(testing_support::Point p, Rgb want)
    {
        // The test is the window's message loop: without the pump the button would not handle the
        // input or paint while this waits. A distance of up to 8 counts as equal; the three
        // picture colours differ by 170 in two channels, so none passes for another.
        return testing_support::waitUntil([&] {
            pump();
            return testing_support::colorDistance(colourAt(p), want) <= 8;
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
        // The order matters: the sync comes first so that the pump finds the resulting messages in
        // the queue.
        x_.syncWithPlatform();
        pump();
    }

    // Must stay declared before input_, whose initialiser uses its display; members are
    // initialised in the order of declaration.
    testing_support::XConnection x_;
    testing_support::XTestInput input_{x_.display()};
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
    const testing_support::Point centre = onScreen(button, kSide / 2, kSide / 2);
    // Waits until the button is on the screen and painted, so the pointer enters a window that is
    // really there.
    ASSERT_TRUE(showsColour(centre, kNormalColour));

    input_.moveTo(centre.x, centre.y);
    // Hover has to be reached before the press is sent, so that the later change to 3 comes from
    // the press.
    EXPECT_TRUE(stateBecomes(button, 2));
    EXPECT_TRUE(showsColour(centre, kHoverColour));

    input_.buttonPress(testing_support::kLeftButton);
    EXPECT_TRUE(stateBecomes(button, 3));
    EXPECT_TRUE(showsColour(centre, kPressedColour));
    EXPECT_TRUE(gCommands.empty()) << "a press alone posts nothing";

    input_.buttonRelease(testing_support::kLeftButton);
    // Waiting ends at the first command; settle then takes in whatever else the click caused, so a
    // second command would show in the count.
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
    const testing_support::Point centre = onScreen(button, kSide / 2, kSide / 2);
    ASSERT_TRUE(showsColour(centre, kNormalColour));
    input_.moveTo(centre.x, centre.y);
    ASSERT_TRUE(stateBecomes(button, 2));
    input_.buttonPress(testing_support::kLeftButton);
    ASSERT_TRUE(stateBecomes(button, 3));

    // 30 pixels past the picture on both axes, yet still over the 200 x 150 parent.
    const testing_support::Point outside = onScreen(button, kSide + 30, kSide + 30);
    input_.moveTo(outside.x, outside.y);
    EXPECT_TRUE(stateBecomes(button, 1));
    EXPECT_TRUE(showsColour(centre, kNormalColour)) << "the normal picture shows once the pointer leaves";
    input_.buttonRelease(testing_support::kLeftButton);
    // An empty command list means something only once the release has been taken in.
    settle();
    EXPECT_TRUE(gCommands.empty());
}

TEST_F(ImageButtonTest, MovingBackInWithTheButtonDownPressesAgain)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 8);
    const testing_support::Point centre = onScreen(button, kSide / 2, kSide / 2);
    const testing_support::Point outside = onScreen(button, kSide + 30, kSide / 2);
    ASSERT_TRUE(showsColour(centre, kNormalColour));
    input_.moveTo(centre.x, centre.y);
    ASSERT_TRUE(stateBecomes(button, 2));
    input_.buttonPress(testing_support::kLeftButton);
    ASSERT_TRUE(stateBecomes(button, 3));
    input_.moveTo(outside.x, outside.y);
    // The leave must be seen before the pointer returns; otherwise the 3 awaited next could be the
    // one left over from the first press.
    ASSERT_TRUE(stateBecomes(button, 1));

    input_.moveTo(centre.x, centre.y);
    EXPECT_TRUE(stateBecomes(button, 3)) << "entering with the left button down shows the pressed picture";
    EXPECT_TRUE(showsColour(centre, kPressedColour));
    input_.buttonRelease(testing_support::kLeftButton);
    EXPECT_TRUE(testing_support::waitUntil([] {
        pump();
        return !gCommands.empty();
    }));
    // The wait above ends with one command in the list; this gives a wrong second one the chance
    // to arrive before the comparison.
    settle();
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{8}));
}

TEST_F(ImageButtonTest, TheRightButtonShowsPressedButNeverClicks)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 10);
    const testing_support::Point centre = onScreen(button, kSide / 2, kSide / 2);
    ASSERT_TRUE(showsColour(centre, kNormalColour));
    // Pressed over the parent, away from the button.
    const testing_support::Point outside = onScreen(button, kSide + 30, kSide / 2);
    input_.moveTo(outside.x, outside.y);
    // Sent while the pointer is over the parent, so the button gets no press of its own and
    // changes only when the pointer enters.
    input_.buttonPress(testing_support::kRightButton);
    input_.moveTo(centre.x, centre.y);
    EXPECT_TRUE(stateBecomes(button, 3));
    EXPECT_TRUE(showsColour(centre, kPressedColour));
    input_.buttonRelease(testing_support::kRightButton);
    // Both checks below expect no change, so the release must have been handled before they run.
    settle();
    EXPECT_TRUE(gCommands.empty());
    EXPECT_EQ(platform::getProp(button, HOVERMODE), 3u) << "a right-button release changes nothing";
}

TEST_F(ImageButtonTest, ClickOnACutAwayCornerReachesTheParent)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 6);
    // (1, 1) is inside the button's rectangle but outside the disc, so the press has to fall
    // through to the parent.
    const testing_support::Point corner = onScreen(button, 1, 1);
    ASSERT_TRUE(showsColour(onScreen(button, kSide / 2, kSide / 2), kNormalColour));
    input_.click(corner.x, corner.y);
    EXPECT_TRUE(testing_support::waitUntil([] {
        pump();
        return gParentPresses == 1;
    }));
    // The parent's press has arrived; this also takes in the release before the checks that the
    // button stayed out of it.
    settle();
    EXPECT_TRUE(gCommands.empty());
    EXPECT_EQ(platform::getProp(button, HOVERMODE), 1u);
}

}  // namespace
}  // namespace bitmap_tests
