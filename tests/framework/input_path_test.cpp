// Real input reaching the framework: XTest key presses and pointer drags on a window
// made by CreateOGLWindow arrive through SetGLMsg in the key table, the angles and the
// depth, as a person at the keyboard and mouse would cause them.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <GL/gl.h>

#include <optional>

#include "framework/Lumora.h"
#include "platform/gl_context.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "testing_support/wait.h"
#include "testing_support/window_lookup.h"
#include "testing_support/x_connection.h"
#include "testing_support/xtest_input.h"
#include "tests/framework/framework_test_support.h"

namespace {

using framework_test::pumpUntil;
using testing_support::kLeftButton;
using testing_support::kRightButton;

// SetUp finds the window on the display by this title, over a connection separate from the
// framework's own.
constexpr const char* kTitle = "Lumora input";

// All tests share one window and the framework's global state. SetUp clears the input state before
// each test, but the window lives until the last test deletes it, so a test that ends the loop
// must stay at the end.
class InputPathTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        OGLWindowSetting(ARROW, "", GENERIC, "");
        // The result is not checked here; the assertion on Active in SetUp stops each test if
        // there is no running window.
        CreateOGLWindow(kTitle, 800, 600, 32, false);
    }

    void SetUp() override
    {
        ASSERT_TRUE(x_.ok());
        ASSERT_TRUE(input_.available());
        ASSERT_TRUE(Active);
        // This also zeroes SetOMX and SetOMY, so the wait for 400, 300 below cannot pass on a
        // position left by the previous test.
        framework_test::resetInputState();
        window_ = testing_support::findWindowByTitle(x_.display(), kTitle);
        ASSERT_TRUE(window_.has_value());
        // Keys go to the window under the pointer when nothing else holds the focus.
        ASSERT_TRUE(input_.moveTo(400, 300));
        ASSERT_TRUE(pumpUntil([] { return SetOMX == 400 && SetOMY == 300; }));
    }

    // Moves, presses, moves and releases with a pump after each step, so every step
    // reaches the window procedure before the next one happens.
    void drag(unsigned button, platform::Point from, platform::Point to)
    {
        // A reference to the framework's own flag, so the waits below see it change as SetGLMsg
        // runs. Any button other than the left is treated as the right.
        bool& down = button == kLeftButton ? LeftMouseDown : RightMouseDown;
        ASSERT_TRUE(input_.moveTo(from.x, from.y));
        // Screen and client coordinates are the same here because the client area starts at 0, 0.
        ASSERT_TRUE(pumpUntil([&] { return SetOMX == from.x && SetOMY == from.y; }));
        ASSERT_TRUE(input_.buttonPress(button));
        ASSERT_TRUE(pumpUntil([&] { return down; }));
        ASSERT_TRUE(input_.moveTo(to.x, to.y));
        ASSERT_TRUE(pumpUntil([&] { return SetOMX == to.x && SetOMY == to.y; }));
        ASSERT_TRUE(input_.buttonRelease(button));
        ASSERT_TRUE(pumpUntil([&] { return !down; }));
    }

    testing_support::XConnection x_;
    // Built from x_, so it must stay declared after it: members are initialised in declaration
    // order.
    testing_support::XTestInput input_{x_.display()};
    std::optional<Window> window_;
};

TEST_F(InputPathTest, WindowedClientIsTheRequestedSizeAtTheTopLeftAndTheViewportCoversIt)
{
    EXPECT_EQ(Width, 800);
    EXPECT_EQ(Height, 600);
    const auto client = testing_support::clientGeometry(x_.display(), *window_);
    ASSERT_TRUE(client.has_value());
    EXPECT_EQ(*client, (testing_support::Rect{0, 0, 800, 600}));
    EXPECT_TRUE(testing_support::isViewable(x_.display(), *window_));

    // glGetIntegerv needs a current context, so this is checked before the viewport is read.
    ASSERT_NE(platform::getCurrentContext(), 0u);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
}

TEST_F(InputPathTest, HeldKeysShowInSetGLKeyWhateverTheShiftState)
{
    ASSERT_TRUE(input_.keyPress(XK_a));
    ASSERT_TRUE(pumpUntil([] { return SetGLKey('A'); }));
    // Letters are looked up by their capital's code, 65 for A, even when typed without Shift; 97
    // is not that key.
    EXPECT_FALSE(SetGLKey('a'));
    ASSERT_TRUE(input_.keyRelease(XK_a));
    ASSERT_TRUE(pumpUntil([] { return !SetGLKey('A'); }));

    ASSERT_TRUE(input_.keyPress(XK_d, testing_support::kShift));
    ASSERT_TRUE(pumpUntil([] { return SetGLKey('D'); }));
    ASSERT_TRUE(input_.keyRelease(XK_d, testing_support::kShift));
    // Waiting for Shift as well keeps it from still being held in the table when the next key is
    // pressed.
    ASSERT_TRUE(pumpUntil([] { return !SetGLKey('D') && !SetKey[platform::VK_SHIFT]; }));

    ASSERT_TRUE(input_.keyPress(XK_5));
    ASSERT_TRUE(pumpUntil([] { return SetGLKey('5'); }));
    ASSERT_TRUE(input_.keyRelease(XK_5));
    ASSERT_TRUE(pumpUntil([] { return !SetGLKey('5'); }));
}

TEST_F(InputPathTest, LeftDragTurnsTheView)
{
    MSpeed = 2;
    // Movement down turns XRot and movement across turns YRot: 10 pixels down and 4 right give 10
    // and 4 at speed 2.
    drag(kLeftButton, {400, 300}, {404, 310});
    EXPECT_FLOAT_EQ(XRot, 10.0f);
    EXPECT_FLOAT_EQ(YRot, 4.0f);
    EXPECT_EQ(XCoord, 0);
    EXPECT_EQ(YCoord, 0);

    // Angles add up over drags: 10 - 20 = -10 and 4 - 50 = -46. The jump from 404, 310 to 500, 200
    // is made with no button down and adds nothing.
    drag(kLeftButton, {500, 200}, {450, 180});
    EXPECT_FLOAT_EQ(XRot, -10.0f);
    EXPECT_FLOAT_EQ(YRot, -46.0f);
}

TEST_F(InputPathTest, RightDragChangesTheDepth)
{
    MSpeed = 2;
    drag(kRightButton, {300, 300}, {320, 305});
    EXPECT_FLOAT_EQ(Depth, -1.0f);
    EXPECT_FLOAT_EQ(XRot, 0.0f);
    EXPECT_FLOAT_EQ(YRot, 0.0f);
}

TEST_F(InputPathTest, DragsBeforeTheSpeedIsSetChangeNothing)
{
    // MSpeed is still 0 from resetInputState, so even 80 pixels across and 50 down leave the
    // angles alone.
    drag(kLeftButton, {400, 300}, {480, 350});
    drag(kRightButton, {400, 300}, {400, 400});
    EXPECT_FLOAT_EQ(XRot, 0.0f);
    EXPECT_FLOAT_EQ(YRot, 0.0f);
    EXPECT_FLOAT_EQ(Depth, 0.0f);
}

TEST_F(InputPathTest, QuickDragsHandledAfterwardsAddUp)
{
    // A slow frame: the whole input waits in the queue before the first message is taken.
    MSpeed = 2;
    // Nothing is pumped until both drags are over, so the button is already up when its press is
    // handled. Each drag goes 50 pixels down, and the moves between them must not count: 50 + 50 =
    // 100.
    ASSERT_TRUE(input_.drag(400, 300, 400, 350, kLeftButton, 5));
    ASSERT_TRUE(input_.moveTo(400, 300));
    ASSERT_TRUE(input_.drag(400, 300, 400, 350, kLeftButton, 5));
    ASSERT_TRUE(input_.moveTo(420, 300));
    // No earlier step puts the pointer at x 420, so seeing it means the input before it has been
    // handled.
    ASSERT_TRUE(pumpUntil([] { return SetOMX == 420; }));
    EXPECT_FLOAT_EQ(XRot, 100.0f);
    EXPECT_FALSE(LeftMouseDown);
}

int contextMenus;
void countContextMenu()
{
    ++contextMenus;
}

TEST_F(InputPathTest, ReleasingTheRightButtonAsksForTheContextMenuOnlyWhileMenusAreOn)
{
    CreateMouseMenu = countContextMenu;
    contextMenus = 0;
    ShowMenuBar = false;
    drag(kRightButton, {300, 300}, {300, 310});
    // drag returns as soon as the button flag clears; handling what still waits gives a wrongly
    // requested menu the chance to be counted.
    framework_test::drainMessages();
    EXPECT_EQ(contextMenus, 0);
    ShowMenuBar = true;
    drag(kRightButton, {300, 300}, {300, 310});
    EXPECT_TRUE(pumpUntil([] { return contextMenus > 0; }));
    EXPECT_EQ(contextMenus, 1);
    // resetInputState does not cover these two globals, so they are put back here for the tests
    // that follow.
    ShowMenuBar = false;
    CreateMouseMenu = nullptr;
}

// Last: Esc ends the window's loop.
TEST_F(InputPathTest, EscapeEndsTheLoopAndLeavesTheWindowForTeardown)
{
    ASSERT_TRUE(input_.keyTap(XK_Escape));
    ASSERT_TRUE(pumpUntil([] { return !Active; }));
    EXPECT_EQ(SetKey[platform::VK_ESCAPE], 0);
    // Esc clears Active but leaves the window on screen; destroying it is left to DeleteOGLWindow.
    EXPECT_TRUE(testing_support::isViewable(x_.display(), *window_));

    DeleteOGLWindow();
    EXPECT_FALSE(platform::isWindow(hWindow));
    EXPECT_EQ(platform::getCurrentContext(), 0u);
    // The test watches from its own connection, where the window's removal may show a little
    // later.
    EXPECT_TRUE(
        testing_support::waitUntil([&] { return !testing_support::windowExists(x_.display(), *window_); }));
}

}  // namespace
