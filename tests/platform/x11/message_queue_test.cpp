// The message queue fed by a real X server: XTest input arrives in order, moves
// merge, the capture routes what the server sent under it, and the pointer and
// focus are the server's. The queue's own rules are tested without a display
// (queue_rules_test.cpp).
#include <gtest/gtest.h>

#include <vector>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "platform/x11/x11_platform.h"
#include "testing_support/testing_support.h"
#include "tests/platform/message_log.h"

namespace {

using namespace platform;
using platform_test::logged;
using platform_test::messageLog;

constexpr std::uint32_t kAppMessage = WM_USER + 100;

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(initialize()) << lastError();
        ASSERT_TRUE(x_.ok());
        ASSERT_TRUE(x_.waitForWindowManager());
        platform_test::setMessageHook(nullptr);
        window_ = platform_test::createLoggingWindow("queue test", 200, 160);
        ASSERT_NE(window_, 0u);
        // Let the first paint and the mapping settle, then start from an empty queue.
        platform_test::pumpUntil([&] {
            Rect r;
            return testing_support::isViewable(x_.display(), nativeOf()) && !getUpdateRect(window_, &r);
        });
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
    ::Window nativeOf() const { return x11::nativeWindow(window_); }
    testing_support::XConnection x_;
    WindowHandle window_ = 0;
};

TEST_F(QueueTest, OnlyTheLatestPointerMoveWaits)
{
    testing_support::XTestInput input(x_.display());
    ASSERT_TRUE(input.available());
    Rect rect;
    ASSERT_TRUE(getWindowRect(window_, &rect));
    for (int i = 0; i < 20; ++i) input.moveTo(rect.left + 10 + i, rect.top + 20 + i);
    postMessage(window_, kAppMessage, 0, 0);
    // Wait until the server's events have all arrived behind the posted message.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        Message last;
        return peekMessage(&last, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE) &&
               lowWord(last.lParam) == 29u && highWord(last.lParam) == 39u;
    }));
    int moves = 0;
    Message m;
    while (peekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        if (m.message == WM_MOUSEMOVE) {
            ++moves;
            EXPECT_EQ(m.window, window_);
            EXPECT_EQ(lowWord(m.lParam), 29u);
            EXPECT_EQ(highWord(m.lParam), 39u);
            EXPECT_EQ(m.point.x, rect.left + 29);
        }
        if (m.message == WM_PAINT)
            validateRect(m.window, nullptr);
    }
    EXPECT_EQ(moves, 1);
}

TEST_F(QueueTest, AMoveIsNeverReorderedPastAButtonMessage)
{
    testing_support::XTestInput input(x_.display());
    ASSERT_TRUE(input.available());
    Rect rect;
    ASSERT_TRUE(getWindowRect(window_, &rect));
    input.moveTo(rect.left + 30, rect.top + 40);
    input.buttonPress(testing_support::kLeftButton);
    input.buttonRelease(testing_support::kLeftButton);
    input.moveTo(rect.left + 60, rect.top + 70);
    // The drag's last position comes before the button messages, the new one after them.
    // (Where a window manager freezes the pointer for its click grab, the server may report the
    // release at the later position, so only the moves' positions are compared.)
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> moveX;
    ASSERT_TRUE(testing_support::waitUntil([&] {
        Message m;
        while (peekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (m.message == WM_PAINT)
                validateRect(m.window, nullptr);
            else if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP)
                order.push_back(m.message);
            if (m.message == WM_MOUSEMOVE)
                moveX.push_back(lowWord(m.lParam));
        }
        return !moveX.empty() && moveX.back() == 60u;
    }));
    EXPECT_EQ(order, (std::vector<std::uint32_t>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE}));
    EXPECT_EQ(moveX, (std::vector<std::uint32_t>{30u, 60u}));
}

TEST_F(QueueTest, ButtonsCarryTheirFlagsAndARightReleaseBringsAContextMenu)
{
    testing_support::XTestInput input(x_.display());
    ASSERT_TRUE(input.available());
    Rect rect;
    ASSERT_TRUE(getWindowRect(window_, &rect));
    input.moveTo(rect.left + 50, rect.top + 60);
    input.buttonPress(testing_support::kRightButton);
    input.buttonRelease(testing_support::kRightButton);
    input.buttonPress(testing_support::kLeftButton);
    input.buttonRelease(testing_support::kLeftButton);
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_LBUTTONUP).empty(); }));

    platform_test::expectRightThenLeftClickLogged(window_, rect);
}

TEST_F(QueueTest, CaptureSendsThePointerToTheCapturingWindowInItsCoordinates)
{
    testing_support::XTestInput input(x_.display());
    ASSERT_TRUE(input.available());
    const WindowHandle child = createWindow(0, platform_test::loggingClass(), "", WS_CHILD | WS_VISIBLE, 100,
                                            80, 50, 40, window_, 9, nullptr);
    ASSERT_NE(child, 0u);
    platform_test::pumpUntil(
        [&] { return testing_support::isViewable(x_.display(), x11::nativeWindow(child)); });
    Rect childRect;
    ASSERT_TRUE(getWindowRect(child, &childRect));

    EXPECT_EQ(setCapture(child), 0u);
    EXPECT_EQ(getCapture(), child);
    // The newest pointer move decides; earlier ones may still be on their way.
    auto lastMoveIs = [](WindowHandle window, std::uint32_t x, std::uint32_t y) {
        const auto moves = logged(WM_MOUSEMOVE);
        return !moves.empty() && moves.back().window == window && lowWord(moves.back().lParam) == x &&
               highWord(moves.back().lParam) == y;
    };
    // Left of and above the child, inside its parent: negative coordinates wrap.
    input.moveTo(childRect.left - 10, childRect.top - 3);
    EXPECT_TRUE(platform_test::pumpUntil([&] { return lastMoveIs(child, 65526u, 65533u); }));

    EXPECT_TRUE(releaseCapture());
    EXPECT_EQ(getCapture(), 0u);
    input.moveTo(childRect.left - 12, childRect.top - 5);
    EXPECT_TRUE(platform_test::pumpUntil([&] { return lastMoveIs(window_, 88u, 75u); }));
}

TEST_F(QueueTest, PointerInputIsRoutedByTheCaptureWhenItIsTaken)
{
    testing_support::XTestInput input(x_.display());
    ASSERT_TRUE(input.available());
    const WindowHandle left = createWindow(0, platform_test::loggingClass(), "", WS_CHILD | WS_VISIBLE, 10,
                                           10, 60, 60, window_, 1, nullptr);
    const WindowHandle right = createWindow(0, platform_test::loggingClass(), "", WS_CHILD | WS_VISIBLE, 120,
                                            10, 60, 60, window_, 2, nullptr);
    platform_test::pumpUntil(
        [&] { return testing_support::isViewable(x_.display(), x11::nativeWindow(right)); });
    Rect rightRect;
    ASSERT_TRUE(getWindowRect(right, &rightRect));

    // A click on the right window arrives while the left one holds the capture...
    setCapture(left);
    input.click(rightRect.left + 30, rightRect.top + 20);
    // ...and the left one gives the capture up before the click is taken.
    releaseCapture();
    messageLog().clear();
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_LBUTTONUP).empty(); }));
    EXPECT_TRUE(logged(WM_LBUTTONDOWN, left).empty());
    EXPECT_TRUE(logged(WM_LBUTTONUP, left).empty());
    const auto downs = logged(WM_LBUTTONDOWN, right);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(lowWord(downs[0].lParam), 30u);
    EXPECT_EQ(highWord(downs[0].lParam), 20u);
    EXPECT_EQ(logged(WM_LBUTTONUP, right).size(), 1u);

    // The other way round: taken after a capture began, input goes to the capture.
    input.click(rightRect.left + 5, rightRect.top + 6);
    setCapture(left);
    messageLog().clear();
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_LBUTTONUP).empty(); }));
    const auto captured = logged(WM_LBUTTONDOWN, left);
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(lowWord(captured[0].lParam), 115u);
    EXPECT_EQ(highWord(captured[0].lParam), 6u);
    EXPECT_TRUE(logged(WM_LBUTTONDOWN, right).empty());
    releaseCapture();
}

TEST_F(QueueTest, WithoutACaptureAHeldButtonDoesNotTieThePointerToAWindow)
{
    testing_support::XTestInput input(x_.display());
    ASSERT_TRUE(input.available());
    const WindowHandle child = createWindow(0, platform_test::loggingClass(), "", WS_CHILD | WS_VISIBLE, 100,
                                            50, 60, 60, window_, 1, nullptr);
    platform_test::pumpUntil(
        [&] { return testing_support::isViewable(x_.display(), x11::nativeWindow(child)); });
    Rect parentRect;
    ASSERT_TRUE(getWindowRect(window_, &parentRect));
    // Pressed on the parent, dragged onto the child, released there.
    input.moveTo(parentRect.left + 20, parentRect.top + 20);
    input.buttonPress(testing_support::kRightButton);
    input.moveTo(parentRect.left + 110, parentRect.top + 70);
    input.buttonRelease(testing_support::kRightButton);
    messageLog().clear();
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_RBUTTONUP).empty(); }));
    EXPECT_EQ(logged(WM_RBUTTONDOWN, window_).size(), 1u);
    const auto moves = logged(WM_MOUSEMOVE, child);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(lowWord(moves.back().lParam), 10u);
    EXPECT_EQ(highWord(moves.back().lParam), 20u);
    EXPECT_NE(moves.back().wParam & MK_RBUTTON, 0);
    EXPECT_EQ(logged(WM_RBUTTONUP, child).size(), 1u);
    EXPECT_TRUE(logged(WM_RBUTTONUP, window_).empty());
}

TEST_F(QueueTest, AWindowDestroyedByAnotherClientEndsAsADestroyedOne)
{
    const WindowHandle child = createWindow(0, platform_test::loggingClass(), "", WS_CHILD | WS_VISIBLE, 10,
                                            10, 40, 40, window_, 1, nullptr);
    ASSERT_NE(child, 0u);
    XDestroyWindow(x_.display(), nativeOf());
    XSync(x_.display(), False);
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !isWindow(window_); }));
    EXPECT_FALSE(isWindow(child));
    const auto destroys = logged(WM_DESTROY);
    ASSERT_EQ(destroys.size(), 2u);
    EXPECT_EQ(destroys[0].window, window_);
    EXPECT_EQ(destroys[1].window, child);
}

TEST_F(QueueTest, CursorPositionAndWarpAreInScreenCoordinates)
{
    ASSERT_TRUE(setCursorPos(123, 45));
    Point p;
    ASSERT_TRUE(getCursorPos(&p));
    EXPECT_EQ(p.x, 123);
    EXPECT_EQ(p.y, 45);
    int rootX = 0, rootY = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    ::Window r = 0, c = 0;
    XQueryPointer(x_.display(), x_.root(), &r, &c, &rootX, &rootY, &wx, &wy, &mask);
    EXPECT_EQ(rootX, 123);
    EXPECT_EQ(rootY, 45);
}

TEST_F(QueueTest, TheShownWindowIsTheForegroundWindow)
{
    EXPECT_TRUE(platform_test::pumpUntil([&] { return getForegroundWindow() == window_; }));
}

}  // namespace
