// The window procedure driven with messages, on a window made by CreateOGLWindow on the
// display-free backend (capture, the Esc key and the foreground test need one).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "framework/Lumora.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/gl_context.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/null/null_backend.h"
#include "tests/framework/framework_test_support.h"

namespace {

using platform::makePointParam;

// Feeds mouse, keyboard, focus and menu messages to GLWndProc and checks the globals it updates:
// angles, depth, button flags, the key table and Active. Most tests call the procedure directly
// through send; those about Esc and losing the focus also go through the backend's message queue.
// One window serves the whole process, and SetUp returns the shared globals to a known state
// before each test. The expected numbers fix the scale of each kind of mouse motion, so a changed
// factor in the procedure shows up here.
class WindowProcTest : public ::testing::Test {
protected:
    // Every suite below derives from this one; the window is made for the first only,
    // since a second CreateOGLWindow in a process is fatal.
    static void SetUpTestSuite()
    {
        if (hWindow != 0)
            return;
        // The backend goes in before the window is made, and the cursor and icon are chosen before
        // CreateOGLWindow, whose window class is expected to carry them.
        platform::null::install();
        OGLWindowSetting(ARROW, "", GENERIC, "");
        CreateOGLWindow("Lumora window procedure", 800, 600, 32, false);
    }

    void SetUp() override
    {
        ASSERT_NE(hWindow, 0u);
        framework_test::resetInputState();
        // Tests for Esc and WM_DESTROY leave this false or depend on seeing it drop, so each
        // starts from true.
        Active = true;
        ShowMenuBar = false;
        GetInputCommand = nullptr;
        CreateMouseMenu = nullptr;
    }

    // Bypasses the queue and hands back the procedure's own result, so a test controls exactly
    // which messages arrive and in what order.
    static std::intptr_t send(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam = 0)
    {
        return GLWndProc(hWindow, message, wParam, lParam);
    }
};

TEST_F(WindowProcTest, ClassCarriesTheChosenCursorIconAndProcedure)
{
    platform::WindowClass registered;
    ASSERT_TRUE(platform::getClassInfo("GLWindow", &registered));
    EXPECT_EQ(registered.windowProc, &GLWndProc);
    EXPECT_EQ(registered.style, platform::CS_HREDRAW | platform::CS_VREDRAW);
    EXPECT_EQ(registered.cursor, platform::loadSystemCursor(platform::IDC_ARROW));
    // Without this, the comparison above would also pass if both handles were 0.
    EXPECT_NE(registered.cursor, 0u);
    EXPECT_EQ(registered.icon, platform::loadSystemIcon(platform::IDI_APPLICATION));
    EXPECT_EQ(registered.background, platform::getSysColor(platform::COLOR_BTNFACE));
}

TEST_F(WindowProcTest, EscapeEndsTheLoopWithinOneSetGLMsgAndIsNeverRecorded)
{
    // Empties the queue first, so that the single SetGLMsg below meets the Esc key and not a
    // leftover message.
    framework_test::drainMessages();
    ASSERT_TRUE(platform::postMessage(hWindow, platform::WM_KEYDOWN, platform::VK_ESCAPE, 1));
    SetGLMsg();
    EXPECT_FALSE(Active);
    EXPECT_EQ(SetKey[platform::VK_ESCAPE], 0);
    EXPECT_TRUE(platform::isWindow(hWindow)) << "Esc only ends the loop; the window stays until teardown";

    // The same key once more without the queue, to check the procedure's result as well.
    Active = true;
    EXPECT_EQ(send(platform::WM_KEYDOWN, platform::VK_ESCAPE), 0);
    EXPECT_FALSE(Active);
    EXPECT_EQ(SetKey[platform::VK_ESCAPE], 0);
}

// One press, move and release with a single button. A NaN angle means that the case makes no claim
// about it.
struct DragCase {
    const char* name;
    bool left;  // else the right button
    std::int32_t speed;
    bool mouseFree;
    platform::Point from;
    platform::Point to;
    float xRot;
    float yRot;
    float depth;
};

class DragTest : public WindowProcTest, public ::testing::WithParamInterface<DragCase> {};

// NaN never equals anything, itself included, so the test has to look for it with std::isnan.
constexpr float kUnchecked = std::numeric_limits<float>::quiet_NaN();

TEST_P(DragTest, ChangesAnglesAndDepthByTheDragTimesTheSpeed)
{
    const DragCase& c = GetParam();
    MSpeed = c.speed;
    MouseFree = c.mouseFree;
    const auto down = c.left ? platform::WM_LBUTTONDOWN : platform::WM_RBUTTONDOWN;
    const auto up = c.left ? platform::WM_LBUTTONUP : platform::WM_RBUTTONUP;
    const auto button = c.left ? platform::MK_LBUTTON : platform::MK_RBUTTON;

    send(down, button, makePointParam(c.from.x, c.from.y));
    EXPECT_EQ(platform::getCapture(), hWindow);
    send(platform::WM_MOUSEMOVE, button, makePointParam(c.to.x, c.to.y));
    // Released where the move ended, so the whole distance is counted by the one WM_MOUSEMOVE.
    send(up, 0, makePointParam(c.to.x, c.to.y));

    if (!std::isnan(c.xRot)) {
        EXPECT_FLOAT_EQ(XRot, c.xRot);
        // The angles and the depth each have a second global that must agree with the first once
        // the drag is over; a difference would make the next drag start from another value.
        EXPECT_FLOAT_EQ(XRot2, c.xRot);
    }
    if (!std::isnan(c.yRot)) {
        EXPECT_FLOAT_EQ(YRot, c.yRot);
        EXPECT_FLOAT_EQ(YRot2, c.yRot);
    }
    EXPECT_FLOAT_EQ(Depth, c.depth);
    EXPECT_FLOAT_EQ(Depth2, c.depth);
    EXPECT_FALSE(LeftMouseDown || LeftMouseDown2 || RightMouseDown || RightMouseDown2);
    // The per-drag values go back to zero, while SetOMX and SetOMY keep the last pointer position.
    EXPECT_EQ(XCoord, 0);
    EXPECT_EQ(YCoord, 0);
    EXPECT_EQ(SetMX, 0);
    EXPECT_EQ(SetMY, 0);
    EXPECT_EQ(SetOMX, c.to.x);
    EXPECT_EQ(SetOMY, c.to.y);
    EXPECT_EQ(platform::getCapture(), 0u);
}

// Angles change by pixels * speed / 2: 3 pixels right at speed 1 give 1.5. Depth changes by minus
// the vertical pixels * speed / 10: 5 down at speed 2 give -1, 30 up at speed 3 give 9, and the 60
// sideways pixels of RightFiveDown count for nothing. Speed 0, as before the first SetGLMouseMove,
// cancels any drag.
INSTANTIATE_TEST_SUITE_P(
    Drags, DragTest,
    ::testing::Values(
        // Vertical motion turns about X, horizontal about Y; speed 2 makes a pixel one degree.
        DragCase{"LeftTenDownFourRight", true, 2, false, {100, 100}, {104, 110}, 10.0f, 4.0f, 0.0f},
        DragCase{"LeftBeforeTheFirstFrame", true, 0, false, {100, 100}, {140, 170}, 0.0f, 0.0f, 0.0f},
        // The halves are floating-point quotients, not integer ones.
        DragCase{"LeftOddPixelsAtSpeedOne", true, 1, false, {10, 10}, {13, 11}, 0.5f, 1.5f, 0.0f},
        DragCase{"LeftUpAndLeft", true, 2, false, {300, 300}, {290, 280}, -20.0f, -10.0f, 0.0f},
        DragCase{"RightFiveDown", false, 2, false, {200, 200}, {260, 205}, 0.0f, 0.0f, -1.0f},
        DragCase{"RightUp", false, 3, false, {200, 200}, {200, 170}, 0.0f, 0.0f, 9.0f},
        DragCase{"RightBeforeTheFirstFrame", false, 0, false, {200, 200}, {200, 250}, 0.0f, 0.0f, 0.0f},
        // Mouse look may turn the view meanwhile; only the depth is held.
        DragCase{"RightInMouseLook", false, 2, true, {200, 200}, {200, 300}, kUnchecked, kUnchecked, 0.0f}),
    [](const ::testing::TestParamInfo<DragCase>& param) { return std::string(param.param.name); });

TEST_F(WindowProcTest, PositionsLeftOfTheClientAreaWrapUnderCapture)
{
    MSpeed = 2;
    send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, makePointParam(10, 10));
    send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, makePointParam(-5, 10));
    // Coordinates are taken as unsigned 16-bit values, so -5 becomes 65536 - 5 = 65531. The drag
    // is then 65531 - 10 = 65521 pixels, and at speed 2 the same number of degrees.
    EXPECT_EQ(SetOMX, 65531);
    EXPECT_FLOAT_EQ(YRot, 65521.0f);
    send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, makePointParam(10, 10));
    // The way back subtracts the same 65521, so the angle returns to exactly 0.
    EXPECT_FLOAT_EQ(YRot, 0.0f);
    send(platform::WM_LBUTTONUP, 0, makePointParam(10, 10));
}

TEST_F(WindowProcTest, BothDragsAtOnceAndEachPressRetakesTheCapture)
{
    MSpeed = 2;
    send(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, makePointParam(50, 50));
    send(platform::WM_RBUTTONDOWN, platform::MK_LBUTTON | platform::MK_RBUTTON, makePointParam(50, 50));
    EXPECT_EQ(platform::getCapture(), hWindow);
    // One move serves both drags: 10 pixels down at speed 2 turn by 10 degrees and change the
    // depth by -10 * 2 / 10 = -2.
    send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON | platform::MK_RBUTTON, makePointParam(50, 60));
    EXPECT_FLOAT_EQ(XRot, 10.0f);
    EXPECT_FLOAT_EQ(Depth, -2.0f);

    send(platform::WM_RBUTTONUP, platform::MK_LBUTTON, makePointParam(50, 60));
    EXPECT_TRUE(LeftMouseDown);
    EXPECT_EQ(platform::getCapture(), 0u) << "releasing either button releases the capture";
    // The left drag goes on without the capture, since it depends on the button flag; the depth
    // stays, as the right button is up.
    send(platform::WM_MOUSEMOVE, platform::MK_LBUTTON, makePointParam(50, 70));
    EXPECT_FLOAT_EQ(XRot, 20.0f);
    EXPECT_FLOAT_EQ(Depth, -2.0f);
    send(platform::WM_LBUTTONUP, 0, makePointParam(50, 70));
}

TEST_F(WindowProcTest, MouseLookRecentresThePointerAndClampsTheYAngle)
{
    // Mouse look needs the window in the foreground, so a failure here explains the ones that
    // would follow.
    ASSERT_EQ(platform::getForegroundWindow(), hWindow);
    const std::int32_t cx = Width / 2;
    const std::int32_t cy = Height / 2;
    MSpeed = 2;
    MouseFree = true;

    ASSERT_TRUE(platform::setCursorPos(cx + 100, cy + 300));
    // The position in the message is a dummy: in this mode the procedure asks for the real pointer
    // position, as MPos shows.
    send(platform::WM_MOUSEMOVE, 0, makePointParam(0, 0));
    EXPECT_EQ(MPos.x, cx + 100);
    EXPECT_EQ(MPos.y, cy + 300);
    // The distance is measured from the window's centre and scaled by speed / 100: 100 * 2 / 100 =
    // 2 and 300 * 2 / 100 = 6.
    EXPECT_FLOAT_EQ(XRot, 2.0f) << "horizontal motion turns about X in this mode";
    EXPECT_FLOAT_EQ(YRot, 6.0f);
    platform::Point pointer;
    ASSERT_TRUE(platform::getCursorPos(&pointer));
    EXPECT_EQ(pointer.x, cx);
    EXPECT_EQ(pointer.y, cy);

    // The pointer has to be moved out again each time because every message puts it back in the
    // centre. Twelve more steps of 6 would reach 78, so the limit of 60 is hit.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(platform::setCursorPos(cx, cy + 300));
        send(platform::WM_MOUSEMOVE, 0, makePointParam(0, 0));
    }
    EXPECT_FLOAT_EQ(YRot, 60.0f);
    EXPECT_FLOAT_EQ(YRot2, 60.0f);

    // From 60 down to -60 takes 20 steps of 6; the other ten must change nothing.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(platform::setCursorPos(cx, cy - 300));
        send(platform::WM_MOUSEMOVE, 0, makePointParam(0, 0));
    }
    EXPECT_FLOAT_EQ(YRot, -60.0f);
    EXPECT_FLOAT_EQ(YRot2, -60.0f);
    EXPECT_FLOAT_EQ(XRot, 2.0f);

    // Q was not pressed in this test, so it is the key-up message itself that counts, not a change
    // in the key table.
    send(platform::WM_KEYUP, 'Q');
    EXPECT_FALSE(MouseFree) << "any key release ends mouse look";
    ASSERT_TRUE(platform::setCursorPos(cx, cy + 300));
    send(platform::WM_MOUSEMOVE, 0, makePointParam(0, 0));
    EXPECT_FLOAT_EQ(YRot, -60.0f);
}

TEST_F(WindowProcTest, KeyTableFollowsDownRepeatAndUp)
{
    // The low bits of lParam hold the repeat count, here 1; auto-repeat differs from a first press
    // by the flag for a key that was already down.
    const std::intptr_t firstPress = 1;
    const std::intptr_t autoRepeat = 1 | platform::kKeyWasDownBit;
    // A sample of letters, digits, keypad and function keys, plus 254 near the top of the table.
    // Repeats must leave the entry set rather than toggle it.
    for (int key : {int{'A'}, int{'W'}, int{'1'}, int{'8'}, platform::VK_NUMPAD1, platform::VK_F12, 254}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(send(platform::WM_KEYDOWN, key, firstPress), 0);
        EXPECT_EQ(SetKey[key], -1) << "true is stored with all bits set";
        send(platform::WM_KEYDOWN, key, autoRepeat);
        send(platform::WM_KEYDOWN, key, autoRepeat);
        EXPECT_EQ(SetKey[key], -1);
        send(platform::WM_KEYUP, key, 1 | platform::kKeyWasDownBit | platform::kKeyReleasedBit);
        EXPECT_EQ(SetKey[key], 0);
    }
}

TEST_F(WindowProcTest, LosingTheFocusReleasesEveryHeldKeyAsItsKeyUpWould)
{
    framework_test::drainMessages();
    // Held in the window, released after another client took the keyboard: no key-up comes.
    platform::null::injectKey('W', true);
    platform::null::injectKey('1', true);
    platform::null::injectKey(platform::VK_NUMPAD1, true);
    platform::null::injectFocus(0);
    // With the focus gone this release does not reach the window, so the zeros below have to come
    // from the loss of focus.
    platform::null::injectKey('W', false);
    framework_test::drainMessages();
    // Set after the queue is drained, because losing the focus with keys held would have cleared
    // it again.
    MouseFree = true;
    EXPECT_EQ(SetKey['W'], 0);
    EXPECT_EQ(SetKey['1'], 0);
    EXPECT_EQ(SetKey[platform::VK_NUMPAD1], 0);

    // Back in the window, keys count again; losing the focus with one held ends mouse look,
    // as its release would, and with none held leaves it alone.
    platform::null::injectFocus(hWindow);
    platform::null::injectKey('R', true);
    framework_test::drainMessages();
    EXPECT_EQ(SetKey['R'], -1);
    EXPECT_TRUE(MouseFree);
    send(platform::WM_KILLFOCUS, 0);
    EXPECT_EQ(SetKey['R'], 0);
    EXPECT_FALSE(MouseFree);
    MouseFree = true;
    send(platform::WM_KILLFOCUS, 0);
    EXPECT_TRUE(MouseFree);
    MouseFree = false;
    // Gives the keyboard back to the window, so that later tests do not inherit the lost focus.
    platform::null::injectFocus(hWindow);
    framework_test::drainMessages();
}

TEST_F(WindowProcTest, SetGLKeyReadsTheEntryOfTheCharacterCode)
{
    send(platform::WM_KEYDOWN, 'A', 1);
    EXPECT_TRUE(SetGLKey('A'));
    // 'a' is code 97, the same number as VK_NUMPAD1, while 'A' is 65, the code of the A key
    // itself. Callers therefore have to pass capitals for letter keys.
    EXPECT_FALSE(SetGLKey('a')) << "'a' is the keypad 1 key";
    send(platform::WM_KEYDOWN, platform::VK_NUMPAD1, 1);
    EXPECT_TRUE(SetGLKey('a'));
    send(platform::WM_KEYUP, 'A', 1);
    EXPECT_FALSE(SetGLKey('A'));
    EXPECT_TRUE(SetGLKey('a'));
    send(platform::WM_KEYDOWN, '5', 1);
    EXPECT_TRUE(SetGLKey('5'));
    EXPECT_FALSE(SetGLKey('4'));
    // Where char is signed, 0xE8 is -24; it has to be read as 232 to stay inside the table.
    EXPECT_FALSE(SetGLKey(static_cast<char>(0xE8))) << "codes above 127 index the table too";
}

// The hooks are plain functions without state of their own, so their calls are counted in globals,
// which HookTest zeroes before each case.
int commandCalls;
std::intptr_t commandHandler(platform::WindowHandle, std::uint32_t message, std::intptr_t wParam,
                             std::intptr_t)
{
    EXPECT_EQ(message, platform::WM_COMMAND);
    EXPECT_EQ(wParam, 7);
    ++commandCalls;
    // Differs from 0 so that the test can tell whether the procedure passes it on.
    return 42;
}

int menuCalls;
void mouseMenu()
{
    ++menuCalls;
}

// expectedCalls applies to both hooks, as the same conditions govern commands and context menus.
struct HookCase {
    const char* name;
    bool showMenuBar;
    bool assigned;
    int expectedCalls;
};

class HookTest : public WindowProcTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(HookTest, CommandsAndContextMenusReachTheApplicationOnlyWhileMenusAreOn)
{
    const HookCase& c = GetParam();
    ShowMenuBar = c.showMenuBar;
    GetInputCommand = c.assigned ? commandHandler : nullptr;
    CreateMouseMenu = c.assigned ? mouseMenu : nullptr;
    commandCalls = 0;
    menuCalls = 0;

    EXPECT_EQ(send(platform::WM_COMMAND, 7, 0), 0) << "the handler's own result is discarded";
    EXPECT_EQ(commandCalls, c.expectedCalls);
    send(platform::WM_CONTEXTMENU, static_cast<std::intptr_t>(hWindow), makePointParam(10, 10));
    EXPECT_EQ(menuCalls, c.expectedCalls);
}

// The last case has menus on but both hooks null: the messages must pass without a call through a
// null pointer.
INSTANTIATE_TEST_SUITE_P(Hooks, HookTest,
                         ::testing::Values(HookCase{"MenusOnAndAssigned", true, true, 1},
                                           HookCase{"MenusOff", false, true, 0},
                                           HookCase{"MenusOnUnassigned", true, false, 0}),
                         [](const ::testing::TestParamInfo<HookCase>& param) {
                             return std::string(param.param.name);
                         });

// Both messages are sent by hand, so just the procedure's reaction is tested. Destroy comes first,
// which makes the later true a result of WM_CREATE and not of SetUp.
TEST_F(WindowProcTest, DestroyEndsTheLoopAndCreateStartsIt)
{
    EXPECT_EQ(send(platform::WM_DESTROY, 0), 0);
    EXPECT_FALSE(Active);
    EXPECT_EQ(send(platform::WM_CREATE, 0), 0);
    EXPECT_TRUE(Active);
}

}  // namespace
