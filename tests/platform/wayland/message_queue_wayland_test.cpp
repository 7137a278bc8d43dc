// The message queue fed by a Wayland compositor (a private sway), beyond the rules every
// implementation follows (the conformance suite, tests/platform/conformance, runs them on
// Wayland too): the window where the compositor shows it, a capture keeping the pointer while
// a button is held (Wayland's implicit grab), keys by their place on each layout and repeated
// by the client, the keyboard taken by another client, and what Wayland does not let a client
// do failing cleanly.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <vector>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "testing_support/child_process.h"
#include "testing_support/wait.h"
#include "testing_support/wayland/wayland_testing_support.h"
#include "tests/platform/message_log.h"

namespace {

using namespace platform;
using platform_test::logged;
using platform_test::messageLog;
namespace wl = testing_support::wayland;

constexpr const char* kTitle = "queue test";

class QueueWaylandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(input_.available()) << input_.problem();
        const testing_support::Rect box = input_.layoutBox();
        input_.moveTo(box.right() - 1, box.bottom() - 1);
        ASSERT_TRUE(initialize()) << lastError();
        platform_test::setMessageHook(nullptr);
        window_ = platform_test::createLoggingWindow(kTitle, 200, 160);
        ASSERT_NE(window_, 0u);
        // Shown by the compositor and painted, then an empty queue.
        std::optional<wl::SwayWindow> shown;
        ASSERT_TRUE(platform_test::pumpUntil([&] {
            shown = wl::findWindowByTitle(kTitle, std::chrono::milliseconds(0));
            Rect r;
            return shown && !getUpdateRect(window_, &r);
        }));
        area_ = shown->area;
        platform_test::drainQueue();
        messageLog().clear();
    }
    void TearDown() override
    {
        platform_test::setMessageHook(nullptr);
        if (isWindow(window_))
            destroyWindow(window_);
        platform_test::drainQueue();
    }

    // Made before the window, so the devices exist for its whole life.
    wl::WaylandInput input_;
    WindowHandle window_ = 0;
    testing_support::Rect area_;
};

TEST_F(QueueWaylandTest, TheWindowIsWhereTheCompositorShowsIt)
{
    Rect rect;
    ASSERT_TRUE(getWindowRect(window_, &rect));
    EXPECT_EQ(rect.left, area_.x) << "top-levels at the origin of their output";
    EXPECT_EQ(rect.top, area_.y);
    EXPECT_EQ(rect.right - rect.left, area_.width);
    EXPECT_EQ(rect.bottom - rect.top, area_.height);
}

TEST_F(QueueWaylandTest, WhileAButtonIsHeldTheCaptureGetsThePointerOutsideTheWindow)
{
    // Wayland lets a client have the pointer outside its windows only while a button is held
    // (the compositor's implicit grab): what a capture needs for a drag.
    input_.moveTo(area_.x + 150, area_.y + 100);
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_MOUSEMOVE, window_).empty(); }));
    setCapture(window_);
    input_.buttonPress(testing_support::kLeftButton);
    input_.moveTo(area_.x + 250, area_.y + 130);
    input_.buttonRelease(testing_support::kLeftButton);
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_LBUTTONUP, window_).empty(); }));
    releaseCapture();
    const auto moves = logged(WM_MOUSEMOVE, window_);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(lowWord(moves.back().lParam), 250u) << "past the right edge, in the window's coordinates";
    EXPECT_EQ(highWord(moves.back().lParam), 130u);
    EXPECT_NE(moves.back().wParam & MK_LBUTTON, 0);
    const auto up = logged(WM_LBUTTONUP, window_);
    EXPECT_EQ(lowWord(up[0].lParam), 250u);
    EXPECT_EQ(highWord(up[0].lParam), 130u);
}

TEST_F(QueueWaylandTest, KeysByTheirPlaceGiveTheLayoutsCodesAndCharacters)
{
    // Given the keyboard by the pointer.
    input_.moveTo(area_.x + 20, area_.y + 20);
    struct KeyCase {
        const char* layout;
        const char* key;
        std::intptr_t code;
        std::intptr_t character;  // 0: none
    };
    const KeyCase cases[] = {
        {"us", "AC01", 'A', 'a'}, {"fr", "AD01", 'A', 'a'},     {"fr", "AE01", '1', '&'},
        {"ru", "AC01", 'A', 0},   {"us", "ESC", VK_ESCAPE, 27},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.key);
        ASSERT_TRUE(input_.setLayout(c.layout));
        messageLog().clear();
        ASSERT_TRUE(input_.keyTapAt(c.key));
        ASSERT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_KEYUP, window_).empty(); }));
        const auto downs = logged(WM_KEYDOWN, window_);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].wParam, c.code);
        EXPECT_EQ(logged(WM_KEYUP, window_)[0].wParam, c.code);
        const auto chars = logged(WM_CHAR, window_);
        if (c.character != 0) {
            ASSERT_EQ(chars.size(), 1u);
            EXPECT_EQ(chars[0].wParam, c.character);
        } else {
            EXPECT_TRUE(chars.empty());
        }
    }
}

TEST_F(QueueWaylandTest, AHeldKeyRepeatsUntilItsRelease)
{
    // The client repeats, at the compositor's rate after its delay.
    input_.moveTo(area_.x + 20, area_.y + 20);
    ASSERT_TRUE(input_.keyPressAt("AC03"));
    EXPECT_TRUE(platform_test::pumpUntil([&] { return logged(WM_KEYDOWN, window_).size() >= 3; }));
    ASSERT_TRUE(input_.keyReleaseAt("AC03"));
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_KEYUP, window_).empty(); }));
    const std::size_t downs = logged(WM_KEYDOWN, window_).size();
    for (const auto& down : logged(WM_KEYDOWN, window_)) EXPECT_EQ(down.wParam, 'D');
    // Another key once the release is in: nothing of D came in between.
    ASSERT_TRUE(input_.keyTapAt("AC01"));
    ASSERT_TRUE(platform_test::pumpUntil([&] { return logged(WM_KEYUP, window_).size() == 2; }));
    const auto after = logged(WM_KEYDOWN, window_);
    ASSERT_EQ(after.size(), downs + 1);
    EXPECT_EQ(after.back().wParam, 'A');
}

TEST_F(QueueWaylandTest, AnotherClientsWindowTakesTheKeyboardAwayAndGivesItBack)
{
    input_.moveTo(area_.x + 20, area_.y + 20);
    ASSERT_TRUE(platform_test::pumpUntil([&] { return getForegroundWindow() == window_; }));
    messageLog().clear();
    testing_support::ChildProcess box;
    ASSERT_TRUE(box.startFunction([] { return platform::messageBox("?", "Other client", platform::MB_OK); }));
    EXPECT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_KILLFOCUS, window_).empty(); }));
    ASSERT_TRUE(wl::findWindowByTitle("Other client"));
    ASSERT_TRUE(input_.keyTapAt("RTRN"));
    EXPECT_EQ(box.wait().exitCode, platform::IDOK);
    EXPECT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_SETFOCUS, window_).empty(); }))
        << "the keyboard comes back once the box is gone";
    EXPECT_TRUE(logged(WM_KEYDOWN, window_).empty()) << "the box's key went to the box";
}

TEST_F(QueueWaylandTest, TheCursorPositionIsTheLastOneSeenAndCannotBeSet)
{
    input_.moveTo(area_.x + 123, area_.y + 45);
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_MOUSEMOVE).empty(); }));
    Point p;
    ASSERT_TRUE(getCursorPos(&p));
    EXPECT_EQ(p.x, area_.x + 123);
    EXPECT_EQ(p.y, area_.y + 45);
    EXPECT_FALSE(setCursorPos(10, 10)) << "Wayland lets no client move the pointer";
    EXPECT_FALSE(lastError().empty());
}

}  // namespace
