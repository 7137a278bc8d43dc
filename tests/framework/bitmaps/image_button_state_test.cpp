// The image button's states on the display-free backend, driven with injected pointer input:
// hover, press and release, leaving and coming back, the right button, the cut-out shape, a
// picture that does not fit in memory and clean destruction. The pictures themselves are checked on an X
// server (image_button_test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/window/LumoraImageButton.h"
#include "platform/display.h"
#include "platform/image/object_table.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/null/null_backend.h"
#include "platform/window.h"
#include "tests/framework/bitmaps/image_button_fixture.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/memory_limit.h"

namespace bitmap_tests {
namespace {

using platform::null::Button;

// Values the button keeps in its HOVERMODE property. They start at 1, so a live button's state
// differs from the 0 that the property reads as once it has been removed.
constexpr std::uintptr_t kNormal = 1, kHover = 2, kPressed = 3;

// Drives a button synchronously: the move, press and release helpers inject one event into the
// null backend and pump the queue until it is empty. A check on the next line therefore sees the
// finished reaction and needs no waiting.
class ImageButtonStateTest : public ImageButtonFixture {
protected:
    void SetUp() override
    {
        // The null backend has to be in place before the platform is initialized, and both must
        // come before the parent window is created.
        platform::null::install();
        ASSERT_TRUE(platform::initialize());
        // The same colours as kNormalColour, kHoverColour and kPressedColour, already packed: 200,
        // 30, 30 is 0xC81E1E.
        openParent(0xC81E1E, 0x1EC81E, 0x1E1EC8, platform::rgb(0, 0, 0));
        // A failed ASSERT inside openParent returns only from openParent, so the failure has to be
        // checked here to stop the set-up.
        if (HasFatalFailure())
            return;
        // Parks the pointer outside the parent, which starts at (100, 100), so that a new button
        // does not begin under it.
        moveTo(5, 5);
    }

    // Screen position of a point of a window's client area.
    static platform::Point onScreen(platform::WindowHandle window, int x, int y)
    {
        platform::Point p{x, y};
        // Converts in place. For a button at (40, 30) in the parent at (100, 100), client point
        // (10, 10) becomes (150, 140).
        platform::clientToScreen(window, &p);
        return p;
    }
    static void moveTo(platform::Point p)
    {
        platform::null::injectPointerMove(p.x, p.y);
        pump();
    }
    static void moveTo(int x, int y) { moveTo(platform::Point{x, y}); }
    static void press(Button button = Button::Left)
    {
        platform::null::injectButton(button, true);
        pump();
    }
    static void release(Button button = Button::Left)
    {
        platform::null::injectButton(button, false);
        pump();
    }
    static void click(platform::Point p)
    {
        // The move comes first and is pumped, so the button has handled the entry before the press
        // arrives.
        moveTo(p);
        press();
        release();
    }
    static std::uintptr_t state(platform::WindowHandle button)
    {
        return platform::getProp(button, HOVERMODE);
    }
};

TEST_F(ImageButtonStateTest, TakesThePictureSizeAndShapeWhereItWasPlaced)
{
    // The counter is compared as a difference, which shows that creation sets the shape exactly
    // once, whatever was counted earlier.
    const int shapesBefore = platform::null::counters().shapesSet;
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 7);
    ASSERT_NE(button, 0u);
    platform::Rect rect;
    ASSERT_TRUE(platform::getClientRect(button, &rect));
    EXPECT_EQ(rect.right, kSide);
    EXPECT_EQ(rect.bottom, kSide);
    EXPECT_EQ(state(button), kNormal);
    // Looks at the backend's own record as well as the client size: position and shape must have
    // reached the window system, with the position still relative to the parent.
    const platform::null::WindowRecord* native = platform::null::windowRecord(button);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->x, 40);
    EXPECT_EQ(native->y, 30);
    EXPECT_TRUE(native->shaped);
    EXPECT_FALSE(native->shape.empty());
    EXPECT_EQ(platform::null::counters().shapesSet, shapesBefore + 1);
}

TEST_F(ImageButtonStateTest, HoverPressAndReleasePostOneCommandAndRepaintEachState)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 4242);
    const platform::Point centre = onScreen(button, kSide / 2, kSide / 2);
    // Taken after makeButton has pumped, so the first painting is not counted. The three puts
    // expected below belong to hover, press and release.
    const int putsBefore = platform::null::counters().pixelPuts;

    moveTo(centre);
    EXPECT_EQ(state(button), kHover);
    EXPECT_EQ(platform::getCapture(), button) << "hovering captures, to see the pointer leave";
    press();
    EXPECT_EQ(state(button), kPressed);
    EXPECT_TRUE(gCommands.empty()) << "a press alone posts nothing";
    release();
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{4242}));
    // The pointer is still over the button, yet a release goes back to normal and gives up the
    // capture, not back to hover.
    EXPECT_EQ(state(button), kNormal);
    EXPECT_EQ(platform::getCapture(), 0u);
    EXPECT_EQ(platform::null::counters().pixelPuts, putsBefore + 3) << "hover, pressed and normal pictures";
}

TEST_F(ImageButtonStateTest, ADoubleClickPostsTwoCommands)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 21);
    const platform::Point centre = onScreen(button, kSide / 2, kSide / 2);
    click(centre);
    // Nothing separates the two clicks and the pointer stays on the same point, so the second
    // press must count just as the first does.
    click(centre);
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{21, 21}));
}

TEST_F(ImageButtonStateTest, PressMoveOutAndReleasePostsNothing)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 5);
    moveTo(onScreen(button, kSide / 2, kSide / 2));
    press();
    ASSERT_EQ(state(button), kPressed);
    // Client point (51, 51) lies beyond the 21 x 21 button but still within the parent, at (91,
    // 81) there.
    moveTo(onScreen(button, kSide + 30, kSide + 30));
    EXPECT_EQ(state(button), kNormal);
    EXPECT_EQ(platform::getCapture(), 0u);
    release();
    EXPECT_TRUE(gCommands.empty());
}

TEST_F(ImageButtonStateTest, LeavingUpAndLeftUnderTheCaptureReadsAsOutside)
{
    // Negative client coordinates arrive as large unsigned ones and must not count as inside.
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 5);
    moveTo(onScreen(button, kSide / 2, kSide / 2));
    ASSERT_EQ(state(button), kHover);
    // Only x leaves the button, y stays at mid-height. As an unsigned 16-bit value -3 reads as
    // 65533.
    moveTo(onScreen(button, -3, kSide / 2));
    EXPECT_EQ(state(button), kNormal);
}

TEST_F(ImageButtonStateTest, MovingBackInWithTheButtonDownPressesAgain)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 8);
    const platform::Point centre = onScreen(button, kSide / 2, kSide / 2);
    moveTo(centre);
    press();
    // The left button stays down from here until the release below, so the return is an entry with
    // the button held.
    moveTo(onScreen(button, kSide + 30, kSide / 2));
    ASSERT_EQ(state(button), kNormal);
    moveTo(centre);
    EXPECT_EQ(state(button), kPressed) << "entering with the left button down shows the pressed picture";
    release();
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{8}));
}

TEST_F(ImageButtonStateTest, APressElsewhereThatEntersClicksOnRelease)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 13);
    moveTo(onScreen(button, kSide + 30, kSide / 2));
    press();
    // The press went to the parent, so the button never got one. It learns of the held button only
    // from the move that enters it.
    EXPECT_EQ(gParentPresses, 1);
    moveTo(onScreen(button, kSide / 2, kSide / 2));
    EXPECT_EQ(state(button), kPressed);
    // The click depends on the pressed state at release, not on where the press began.
    release();
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{13}));
}

TEST_F(ImageButtonStateTest, TheRightButtonShowsPressedButNeverClicks)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 10);
    moveTo(onScreen(button, kSide + 30, kSide / 2));
    // Pressed over the parent, so the button meets the right button already held when the pointer
    // enters.
    press(Button::Right);
    moveTo(onScreen(button, kSide / 2, kSide / 2));
    EXPECT_EQ(state(button), kPressed);
    release(Button::Right);
    EXPECT_TRUE(gCommands.empty());
    EXPECT_EQ(state(button), kPressed) << "a right-button release changes nothing";
}

TEST_F(ImageButtonStateTest, ClickOnACutAwayCornerReachesTheParent)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 6);
    // Point (1, 1) is 9 away from the centre (10, 10) on both axes: 81 + 81 = 162 exceeds the
    // squared radius 100, so the pixel is magenta and cut away.
    click(onScreen(button, 1, 1));
    EXPECT_EQ(gParentPresses, 1);
    EXPECT_TRUE(gCommands.empty());
    EXPECT_EQ(state(button), kNormal);
}

TEST_F(ImageButtonStateTest, TwoButtonsOfOnePrefixReportTheirOwnIds)
{
    const platform::WindowHandle first = makeButton(dir_.file("btn"), 11, 20, 20);
    const platform::WindowHandle second = makeButton(dir_.file("btn"), 12, 120, 20);
    // Clicks in the reverse order of creation, so a button that reported the id of the first or
    // last one made would fail.
    for (platform::WindowHandle button : {second, first}) {
        click(onScreen(button, kSide / 2, kSide / 2));
        // Takes the pointer off both buttons before the next one is clicked.
        moveTo(5, 5);
    }
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{12, 11}));
}

TEST_F(ImageButtonStateTest, WithoutPicturesItKeepsItsSizeAndStillClicks)
{
    // No files carry this prefix, so the button keeps the 60 x 50 that makeButton asks for, and
    // (30, 25) below is its centre.
    const platform::WindowHandle button = makeButton(dir_.file("missing"), 9);
    ASSERT_NE(button, 0u);
    platform::Rect rect;
    ASSERT_TRUE(platform::getClientRect(button, &rect));
    EXPECT_EQ(rect.right, 60);
    EXPECT_EQ(rect.bottom, 50);
    EXPECT_EQ(platform::getProp(button, BUTTONRGN), 0u) << "no shape without a picture";
    const platform::Point centre = onScreen(button, 30, 25);
    moveTo(centre);
    EXPECT_EQ(state(button), kNormal) << "no hover state without a hit-test region";
    // The button never entered hover here, so the command has to come from the press and release
    // alone.
    click(centre);
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{9}));
}

// A normal picture whose copy does not fit in memory: creation still answers 0 and gives a
// rectangular button without pictures, where it used to end the process with std::bad_alloc.
// The child starts afresh and runs this test up to the limit.
TEST_F(ImageButtonStateTest, APictureThatDoesNotFitInMemoryGivesAPlainButton)
{
    if (!LUMORA_ALLOCATION_FAILURE_THROWS)
        GTEST_SKIP() << "no allocation failure to provoke: the address sanitizer ends the process, "
                        "and Windows has no address-space limit";
    // In this style the child process runs the test again from the start, and the address-space
    // limit set in it does not touch the parent test process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only the normal picture is written; there are no hover or pressed files for this prefix.
    ASSERT_TRUE(writeFile(dir_.file("hugeN.BMP"), hugeRlePicture()));
    // The child reports through its exit code: 0 for a plain button, 1 for any other result, 2
    // when the 160 MiB limit could not be set. The normal picture must still have an entry in the
    // object table, but one without pixels.
    EXPECT_EXIT(
        {
            if (!limitAddressSpace(160u << 20))
                std::exit(2);
            const platform::WindowHandle button = makeButton(dir_.file("huge"), 4);
            platform::Rect rect;
            const platform::MemoryDc* normal =
                lumora::findMemoryContext(HGDIOBJ(platform::getProp(button, NORMALBMP)));
            const bool plain = button != 0 && platform::getClientRect(button, &rect) && rect.right == 60 &&
                               rect.bottom == 50 && platform::getProp(button, BUTTONRGN) == 0 &&
                               state(button) == kNormal && normal != nullptr && normal->pixels.empty();
            std::exit(plain ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ImageButtonStateTest, DestructionRemovesEveryPropertyAndFreesItsObjects)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 3);
    // Proves the button owns drawing objects at all; without this the equality at the end could
    // hold trivially.
    ASSERT_GT(lumora::liveDrawingObjects(), objectsBefore_);
    EXPECT_TRUE(platform::destroyWindow(button));
    for (const char* property : {NORMALBMP, HOVERBMP, PRESSBMP, HOVERMODE, BUTTONRGN})
        EXPECT_EQ(platform::getProp(button, property), 0u) << property;
    // Checked while the parent still exists and before anything is pumped, so the button's own
    // destruction must have freed the objects. TearDown repeats the count after the parent is
    // gone.
    EXPECT_EQ(lumora::liveDrawingObjects(), objectsBefore_);
}

}  // namespace
}  // namespace bitmap_tests
