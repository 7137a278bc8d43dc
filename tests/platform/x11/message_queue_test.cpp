// What only an X server shows of the queue: another client destroying our
// window, and the server's own pointer. The queue's rules with XTest input are
// the conformance suite's (tests/platform/conformance).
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

// The warp moves the server's own pointer, which every client sees (the conformance suite
// checks what the API reads back).
TEST_F(QueueTest, AWarpMovesTheServersPointer)
{
    ASSERT_TRUE(setCursorPos(123, 45));
    Point p;
    ASSERT_TRUE(getCursorPos(&p));  // a round trip: the server has handled the warp
    int rootX = 0, rootY = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    ::Window r = 0, c = 0;
    XQueryPointer(x_.display(), x_.root(), &r, &c, &rootX, &rootY, &wx, &wy, &mask);
    EXPECT_EQ(rootX, 123);
    EXPECT_EQ(rootY, 45);
}

}  // namespace
