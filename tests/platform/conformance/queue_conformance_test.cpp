// The message queue's rules, written once for every implementation: order, peeking, sending,
// quitting, painting only when idle, pointer-move coalescing, capture and the default window
// procedure. Each binary runs them with its own input driver (testing_support/input_driver.h):
// injection on the display-free backend, XTest on an X server, the virtual devices on a Wayland
// compositor, SendInput under Windows. A case that needs what a window system cannot do skips
// with the reason its driver gives.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "testing_support/input_driver.h"
#include "testing_support/keys_and_buttons.h"
#include "testing_support/wait.h"
#include "tests/platform/message_log.h"
#include "tests/platform/queue_fixture.h"

namespace {

using namespace platform;
using platform_test::logged;
using platform_test::messageLog;
using testing_support::kLeftButton;
using testing_support::kRightButton;
namespace keysym = testing_support::keysym;
using testing_support::waitUntil;

// Numbers from WM_USER up are the program's own, so neither the window system nor the default
// procedure gives this one a meaning. The filter test also uses the next number.
constexpr std::uint32_t kAppMessage = WM_USER + 100;
// The title is also the key by which the input driver finds the window on the screen, so creating
// and finding must use the same text.
constexpr const char* kTitle = "queue rules";

// Peeks with both filter ends on WM_MOUSEMOVE and without removing, so waitUntil can poll it any
// number of times and the move is still there for the case to take.
bool moveWaits()
{
    Message m;
    return peekMessage(&m, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE);
}

// Gives each case a shown, painted window, an empty queue and an empty log, so that the cases can
// count messages exactly. The cases take window-rectangle offsets and message coordinates as
// equal: a pointer at rect.left + 29 must arrive as x 29.
class QueueRulesTest : public platform_test::QueueFixture {
protected:
    void SetUp() override
    {
        // The driver comes before initialize() because making it chooses the backend that the
        // platform calls then run on.
        input_ = testing_support::makeInputDriver();
        ASSERT_TRUE(initialize()) << lastError();
        const std::string problem = input_->problem();
        ASSERT_TRUE(problem.empty()) << input_->name() << ": " << problem;
        // A hook set by an earlier case, such as the one that answers kAppMessage below, must not
        // answer for this window; it goes before the window exists and gets its first messages.
        platform_test::setMessageHook(nullptr);
        // Away from where the windows open, so that no pointer move arrives unasked.
        input_->moveTo(screenWidth() - 5, screenHeight() - 5);
        // The size bounds the positions in the cases: the child windows reach at most x 180 and y
        // 120, inside 200 by 160.
        window_ = platform_test::createLoggingWindow(kTitle, 200, 160);
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(input_->findShownWindow(kTitle).has_value());
        // Being visible is not enough: the first paint must be over too, or its WM_PAINT would
        // turn up in cases that expect an empty queue or count paints.
        platform_test::pumpUntil([&] {
            Rect r;
            return isWindowVisible(window_) && !getUpdateRect(window_, &r);
        });
        // Drain first and clear after, so that whatever is logged while draining goes as well.
        platform_test::drainQueue();
        messageLog().clear();
    }
    std::unique_ptr<testing_support::InputDriver> input_;
};

TEST_F(QueueRulesTest, PeekWithoutRemoveLeavesTheMessageForTheNextGet)
{
    ASSERT_TRUE(postMessage(window_, kAppMessage, 11, 22));
    Message peeked, again, got;
    // Window 0 with the filter 0 to 0 means any window and any message. The second peek shows that
    // the first one removed nothing.
    ASSERT_TRUE(peekMessage(&peeked, 0, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(peekMessage(&again, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(peeked.message, kAppMessage);
    EXPECT_EQ(again.message, kAppMessage);
    // getMessage answers 1 for an ordinary message and 0 for WM_QUIT, so the value is compared
    // with 1 and not just tested for truth.
    ASSERT_EQ(getMessage(&got, 0, 0, 0), 1);
    EXPECT_EQ(got.window, window_);
    EXPECT_EQ(got.message, kAppMessage);
    EXPECT_EQ(got.wParam, 11);
    EXPECT_EQ(got.lParam, 22);
    EXPECT_FALSE(peekMessage(&got, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(QueueRulesTest, PostedMessagesComeInOrderAndFiltersSkipOthers)
{
    postMessage(window_, kAppMessage, 1, 0);
    postMessage(window_, kAppMessage + 1, 2, 0);
    postMessage(window_, kAppMessage, 3, 0);
    Message m;
    // The filter takes the second message from between the others; the two it passed over must
    // keep their order, 1 and then 3.
    ASSERT_TRUE(peekMessage(&m, 0, kAppMessage + 1, kAppMessage + 1, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2);
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1);
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3);
    // 9999 stands for a handle that names no window: posting to it must report failure.
    EXPECT_FALSE(postMessage(9999, kAppMessage, 0, 0));
}

TEST_F(QueueRulesTest, SendCallsTheProcedureAtOnceAndReturnsItsAnswer)
{
    // The hook returns true when it has answered through result and false to leave the message to
    // the usual handling. With wParam 21 the sender must get 42 back.
    platform_test::setMessageHook([](const platform_test::LoggedMessage& m, std::intptr_t* result) {
        if (m.message != kAppMessage)
            return false;
        *result = m.wParam * 2;
        return true;
    });
    EXPECT_EQ(sendMessage(window_, kAppMessage, 21, 0), 42);
    EXPECT_EQ(logged(kAppMessage).size(), 1u);
    Message m;
    // Sending goes straight to the procedure, so nothing may be left in the queue. A send to a
    // handle without a window answers 0.
    EXPECT_FALSE(peekMessage(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(sendMessage(9999, kAppMessage, 21, 0), 0);
}

TEST_F(QueueRulesTest, QuitComesAfterThePostedMessagesAndGetReportsIt)
{
    // The quit is asked for first on purpose: it is held back until the posted messages are taken,
    // so kAppMessage still comes out ahead of it.
    postQuitMessage(5);
    postMessage(window_, kAppMessage, 0, 0);
    Message m;
    ASSERT_EQ(getMessage(&m, 0, 0, 0), 1);
    EXPECT_EQ(m.message, kAppMessage);
    ASSERT_EQ(getMessage(&m, 0, 0, 0), 0);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 5);
    // WM_QUIT belongs to no window, so dispatching it reaches no procedure and gives 0. It is also
    // reported once only, which the last peek checks.
    EXPECT_EQ(dispatchMessage(&m), 0);
    EXPECT_FALSE(peekMessage(&m, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(QueueRulesTest, PaintComesOnlyWhenNothingElseWaitsAndUntilValidated)
{
    // The window is made dirty before the post, so a queue that went by arrival would give the
    // paint first.
    ASSERT_TRUE(invalidateRect(window_, nullptr, false));
    postMessage(window_, kAppMessage, 0, 0);
    Message m;
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kAppMessage);
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    // Taking it does not validate: it comes again until somebody paints.
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    dispatchMessage(&m);  // the default procedure paints
    EXPECT_FALSE(peekMessage(&m, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(QueueRulesTest, QuitComesBeforeAPaint)
{
    // Together with the two cases above this fixes the order: posted messages, then the quit, then
    // a paint, whichever was asked for first.
    ASSERT_TRUE(invalidateRect(window_, nullptr, false));
    postQuitMessage(3);
    Message m;
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    // Nobody dispatched the paint, so the window is still dirty; validating it ends the repeated
    // WM_PAINT.
    validateRect(window_, nullptr);
}

TEST_F(QueueRulesTest, UpdateWindowPaintsAtOnceOnlyWhenNeeded)
{
    // With nothing to paint the call still succeeds but sends no WM_PAINT; only a window that does
    // not exist, 0 at the end, makes it fail.
    EXPECT_TRUE(updateWindow(window_));
    EXPECT_TRUE(logged(WM_PAINT).empty());
    // The four numbers are left, top, right and bottom, not a width and height: the bottom read
    // back is 20, where a height of 20 would give 30.
    const Rect part{10, 10, 20, 20};
    invalidateRect(window_, &part, false);
    Rect update;
    ASSERT_TRUE(getUpdateRect(window_, &update));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 20);
    // The paint is sent during the call, so it is in the log although this case runs no message
    // loop. The default procedure validates, which leaves no update rectangle.
    EXPECT_TRUE(updateWindow(window_));
    EXPECT_EQ(logged(WM_PAINT).size(), 1u);
    EXPECT_FALSE(getUpdateRect(window_, &update));
    EXPECT_FALSE(updateWindow(0));
}

// Every posted message is taken before any input, whatever came first, as on Windows.
TEST_F(QueueRulesTest, PostedMessagesComeBeforeInputThatArrivedEarlier)
{
    Rect rect;
    ASSERT_TRUE(getWindowRect(window_, &rect));
    input_->moveTo(rect.left + 15, rect.top + 25);
    // The move must really be waiting before the post; on a window system that delivers late it
    // could otherwise arrive second and the case would prove nothing.
    ASSERT_TRUE(waitUntil(moveWaits));
    postMessage(window_, kAppMessage, 0, 0);
    Message m;
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kAppMessage);
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
}

TEST_F(QueueRulesTest, OnlyTheLatestPointerMoveWaits)
{
    Rect rect;
    ASSERT_TRUE(getWindowRect(window_, &rect));
    // The last step has i = 19, so the final position is 10 + 19 = 29 across and 20 + 19 = 39
    // down.
    for (int i = 0; i < 20; ++i) input_->moveTo(rect.left + 10 + i, rect.top + 20 + i);
    // Waits for the last position without removing anything, so the merging is the queue's work
    // and not a result of the test taking moves as they come.
    ASSERT_TRUE(waitUntil([&] {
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
            // lParam holds the position inside the window, while point is in screen coordinates,
            // hence the added rect.left.
            EXPECT_EQ(m.point.x, rect.left + 29);
        }
        // A paint comes back until the window is validated, so without this the loop would never
        // run dry.
        if (m.message == WM_PAINT)
            validateRect(m.window, nullptr);
    }
    EXPECT_EQ(moves, 1);
}

TEST_F(QueueRulesTest, AMoveIsNeverReorderedPastAButtonMessage)
{
    Rect rect;
    ASSERT_TRUE(getWindowRect(window_, &rect));
    // Two moves with a click between them: merging them would either lose the place where the
    // button went down or put a move on the wrong side of the click.
    input_->moveTo(rect.left + 30, rect.top + 40);
    input_->buttonPress(kLeftButton);
    input_->buttonRelease(kLeftButton);
    input_->moveTo(rect.left + 60, rect.top + 70);
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> moveX;
    // Each poll takes what has arrived so far and adds to the same two lists; x = 60 marks the
    // second move, the last input sent.
    ASSERT_TRUE(waitUntil([&] {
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

TEST_F(QueueRulesTest, ButtonsCarryTheirFlagsAndARightReleaseBringsAContextMenu)
{
    Rect rect;
    ASSERT_TRUE(getWindowRect(window_, &rect));
    input_->moveTo(rect.left + 50, rect.top + 60);
    input_->buttonPress(kRightButton);
    input_->buttonRelease(kRightButton);
    input_->buttonPress(kLeftButton);
    input_->buttonRelease(kLeftButton);
    // The left release is the last input sent, so once it is logged the right click before it has
    // been dispatched too. The loop must dispatch, because the context menu message comes from the
    // default procedure's handling of the right release.
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_LBUTTONUP).empty(); }));

    platform_test::expectRightThenLeftClickLogged(window_, rect);
}

TEST_F(QueueRulesTest, TheDefaultProcedureDestroysAWindowOnClose)
{
    ASSERT_TRUE(postMessage(window_, WM_CLOSE, 0, 0));
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !isWindow(window_); }));
    // The log outlives the window, so the messages can still be counted after it is gone.
    EXPECT_EQ(logged(WM_CLOSE).size(), 1u);
    EXPECT_EQ(logged(WM_DESTROY).size(), 1u);
}

TEST_F(QueueRulesTest, MessagesForADestroyedWindowAreDropped)
{
    postMessage(window_, kAppMessage, 0, 0);
    destroyWindow(window_);
    Message m;
    // The filter keeps the question to the posted message; anything else the destruction may have
    // queued does not matter here.
    EXPECT_FALSE(peekMessage(&m, 0, kAppMessage, kAppMessage, PM_REMOVE));
}

TEST_F(QueueRulesTest, CaptureSendsThePointerToTheCapturingWindowInItsCoordinates)
{
    const WindowHandle inner = child(100, 80, 50, 40, 9);
    ASSERT_NE(inner, 0u);
    Rect innerRect;
    ASSERT_TRUE(getWindowRect(inner, &innerRect));

    // setCapture returns the window that held the capture before, and 0 when there was none.
    EXPECT_EQ(setCapture(inner), 0u);
    EXPECT_EQ(getCapture(), inner);
    // Looks at the latest logged move only, since moves to other places may have been logged
    // before the one awaited.
    auto lastMoveIs = [](WindowHandle window, std::uint32_t x, std::uint32_t y) {
        const auto moves = logged(WM_MOUSEMOVE);
        return !moves.empty() && moves.back().window == window && lowWord(moves.back().lParam) == x &&
               highWord(moves.back().lParam) == y;
    };
    input_->moveTo(innerRect.left - 10, innerRect.top - 3);
    // The place is left of and above the child, so its coordinates are negative. They travel as
    // 16-bit words: -10 reads as 65536 - 10 = 65526 and -3 as 65533.
    EXPECT_TRUE(platform_test::pumpUntil([&] { return lastMoveIs(inner, 65526u, 65533u); }));

    EXPECT_TRUE(releaseCapture());
    EXPECT_EQ(getCapture(), 0u);
    input_->moveTo(innerRect.left - 12, innerRect.top - 5);
    // With the capture gone the parent gets the move in its own coordinates: the child stands at
    // 100, 80, so 12 left and 5 up of it is 88, 75.
    EXPECT_TRUE(platform_test::pumpUntil([&] { return lastMoveIs(window_, 88u, 75u); }));
}

TEST_F(QueueRulesTest, PointerInputIsRoutedByTheCaptureWhenItIsTaken)
{
    const WindowHandle left = child(10, 10, 60, 60, 1);
    const WindowHandle right = child(120, 10, 60, 60, 2);
    Rect rightRect;
    ASSERT_TRUE(getWindowRect(right, &rightRect));

    // A click on the right window arrives while the left one holds the capture...
    setCapture(left);
    input_->click(rightRect.left + 30, rightRect.top + 20);
    // The release is the last part of the click, so when it waits the whole click does. It is only
    // peeked at, because the case is about what happens between arrival and taking.
    ASSERT_TRUE(waitUntil([&] {
        Message m;
        return peekMessage(&m, 0, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE);
    }));
    // ...and the left one gives the capture up before the click is taken.
    releaseCapture();
    messageLog().clear();
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_LBUTTONUP).empty(); }));
    // The target is settled when the message is taken, not when it arrives: the left window held
    // the capture at arrival and must still get nothing.
    EXPECT_TRUE(logged(WM_LBUTTONDOWN, left).empty());
    EXPECT_TRUE(logged(WM_LBUTTONUP, left).empty());
    EXPECT_EQ(logged(WM_LBUTTONUP, right).size(), 1u);
    const auto downs = logged(WM_LBUTTONDOWN, right);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(lowWord(downs[0].lParam), 30u);
    EXPECT_EQ(highWord(downs[0].lParam), 20u);

    // The other way round: taken after a capture began, input goes to the capture.
    input_->click(rightRect.left + 5, rightRect.top + 6);
    ASSERT_TRUE(waitUntil([&] {
        Message m;
        return peekMessage(&m, 0, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE);
    }));
    setCapture(left);
    messageLog().clear();
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_LBUTTONUP).empty(); }));
    const auto captured = logged(WM_LBUTTONDOWN, left);
    ASSERT_EQ(captured.size(), 1u);
    // The click is at 120 + 5 = 125, 10 + 6 = 16 in the parent, and the left window starts at 10,
    // 10, so it sees 115, 6.
    EXPECT_EQ(lowWord(captured[0].lParam), 115u);
    EXPECT_EQ(highWord(captured[0].lParam), 6u);
    EXPECT_TRUE(logged(WM_LBUTTONDOWN, right).empty());
    releaseCapture();
}

TEST_F(QueueRulesTest, WithoutACaptureAHeldButtonDoesNotTieThePointerToAWindow)
{
    const WindowHandle inner = child(100, 50, 60, 60, 1);
    ASSERT_NE(inner, 0u);
    Rect parentRect;
    ASSERT_TRUE(getWindowRect(window_, &parentRect));
    // Pressed on the parent, dragged onto the child, released there.
    input_->moveTo(parentRect.left + 20, parentRect.top + 20);
    input_->buttonPress(kRightButton);
    input_->moveTo(parentRect.left + 110, parentRect.top + 70);
    input_->buttonRelease(kRightButton);
    // The input has not been dispatched yet, so clearing here drops older entries and keeps the
    // whole drag for the log.
    messageLog().clear();
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !logged(WM_RBUTTONUP).empty(); }));
    EXPECT_EQ(logged(WM_RBUTTONDOWN, window_).size(), 1u);
    // The move with the button held reaches the child first. A Wayland compositor adds one after
    // the release, as the pointer enters the child's own surface: at the same place, without the
    // button; nothing else may follow.
    const auto moves = logged(WM_MOUSEMOVE, inner);
    ASSERT_FALSE(moves.empty());
    ASSERT_LE(moves.size(), 2u);
    // The child stands at 100, 50, so parent position 110, 70 is 10, 20 in it. Only the first move
    // may carry MK_RBUTTON; a second one comes after the release.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lowWord(moves[i].lParam), 10u);
        EXPECT_EQ(highWord(moves[i].lParam), 20u);
        EXPECT_EQ((moves[i].wParam & MK_RBUTTON) != 0, i == 0);
    }
    EXPECT_EQ(logged(WM_RBUTTONUP, inner).size(), 1u);
    EXPECT_TRUE(logged(WM_RBUTTONUP, window_).empty());
}

TEST_F(QueueRulesTest, DestroyingTheCapturingWindowReleasesTheCapture)
{
    const WindowHandle inner = child(0, 0, 20, 20, 1);
    setCapture(inner);
    destroyWindow(inner);
    // No releaseCapture call is made: destroying the holder must itself leave nobody with the
    // capture, or later input would go to a dead handle.
    EXPECT_EQ(getCapture(), 0u);
}

TEST_F(QueueRulesTest, CursorPositionAndWarpAreInScreenCoordinates)
{
    // The driver tells whether its window system lets a program move the pointer; the case must
    // ask before the call, which would otherwise fail there.
    if (const auto reason = input_->lacks(testing_support::Capability::WarpPointer))
        GTEST_SKIP() << *reason;
    ASSERT_TRUE(setCursorPos(123, 45));
    Point p;
    ASSERT_TRUE(getCursorPos(&p));
    EXPECT_EQ(p.x, 123);
    EXPECT_EQ(p.y, 45);
}

TEST_F(QueueRulesTest, TheShownWindowIsTheForegroundWindow)
{
    // The window system may hand over the foreground some time after showing the window, so the
    // case pumps until it has.
    EXPECT_TRUE(platform_test::pumpUntil([&] { return getForegroundWindow() == window_; }));
}

// Keys go to the window with the keyboard: the fixture waits until the shown window has it.
class KeyInputTest : public QueueRulesTest {
protected:
    void SetUp() override
    {
        QueueRulesTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only; without this check
        // the code below would go on with a window that may not exist.
        if (HasFatalFailure())
            return;
        Rect rect;
        ASSERT_TRUE(getWindowRect(window_, &rect));
        input_->moveTo(rect.left + 20, rect.top + 20);
        ASSERT_TRUE(platform_test::pumpUntil([&] { return getForegroundWindow() == window_; }));
        // Moving the pointer and gaining the foreground bring messages of their own, which must
        // not reach the key cases.
        platform_test::drainQueue();
        messageLog().clear();
    }
    // True once a key message of the window names this key.
    bool waitForKey(int virtualKey, std::uint32_t message = WM_KEYUP)
    {
        // Searches the whole log, so a key logged before the call counts at once. The message
        // defaults to WM_KEYUP; a release that arrives as a system key has to be asked for by its
        // own number.
        return platform_test::pumpUntil([&] {
            for (const auto& m : logged(message, window_))
                if (m.wParam == virtualKey)
                    return true;
            return false;
        });
    }
};

TEST_F(KeyInputTest, AHeldKeyRepeatsKeyDownsWithoutKeyUps)
{
    // The window system repeats on its own; presses of a held key look the same.
    input_->keyPress(keysym::letter('s'));
    input_->keyPress(keysym::letter('s'));
    input_->keyPress(keysym::letter('s'));
    ASSERT_TRUE(platform_test::pumpUntil([&] { return logged(WM_KEYDOWN, window_).size() >= 3; }));
    input_->keyRelease(keysym::letter('s'));
    // The key-up comes after every key-down, so from here the count of downs is final.
    ASSERT_TRUE(waitForKey('S'));
    const auto downs = logged(WM_KEYDOWN, window_);
    ASSERT_EQ(downs.size(), 3u);
    // The first down finds the key up and has the bit clear; the two repeats have it set, which is
    // how a program tells them apart.
    EXPECT_EQ(downs[0].lParam & kKeyWasDownBit, 0);
    EXPECT_NE(downs[1].lParam & kKeyWasDownBit, 0);
    EXPECT_NE(downs[2].lParam & kKeyWasDownBit, 0);
    const auto ups = logged(WM_KEYUP, window_);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_NE(ups[0].lParam & kKeyReleasedBit, 0);
}

TEST_F(KeyInputTest, AltCombinationsArriveAsSystemKeys)
{
    input_->keyPress(keysym::kAltLeft);
    input_->keyTap(keysym::letter('x'));
    input_->keyRelease(keysym::kAltLeft);
    // Alt's own release after a combination is a system key-up on X11 and a plain one on
    // Windows; either ends the combination.
    ASSERT_TRUE(platform_test::pumpUntil([&] {
        for (const std::uint32_t message : {WM_KEYUP, WM_SYSKEYUP})
            for (const auto& m : logged(message, window_))
                if (m.wParam == VK_MENU)
                    return true;
        return false;
    }));
    std::vector<std::intptr_t> codes;
    for (const auto& m : logged(WM_SYSKEYDOWN, window_)) codes.push_back(m.wParam);
    // Alt's own press is already a system key-down, so the list starts with VK_MENU and X follows.
    EXPECT_EQ(codes, (std::vector<std::intptr_t>{VK_MENU, 'X'}));
    // The same press must not arrive a second time as a plain key-down.
    for (const auto& m : logged(WM_KEYDOWN, window_)) EXPECT_NE(m.wParam, 'X');
    const auto sys = logged(WM_SYSKEYDOWN, window_);
    ASSERT_EQ(sys.size(), 2u);
    // Entry 1 is the X, pressed while Alt was held. Entry 0, Alt itself, is left unchecked: the
    // display-free driver, for one, injects it without the Alt flag.
    EXPECT_NE(sys[1].lParam & kKeyAltDownBit, 0);
}

TEST_F(KeyInputTest, TranslatedKeyDownsBringCharacters)
{
    input_->keyTap(keysym::letter('r'));
    input_->keyPress(keysym::kShiftLeft);
    input_->keyTap(keysym::letter('r'));
    input_->keyRelease(keysym::kShiftLeft);
    // Shift's release is the last input sent. The characters are waited for separately because
    // they are messages of their own beside the key messages.
    ASSERT_TRUE(waitForKey(VK_SHIFT));
    ASSERT_TRUE(platform_test::pumpUntil([&] { return logged(WM_CHAR, window_).size() >= 2; }));
    const auto chars = logged(WM_CHAR, window_);
    // Exactly two: Shift pressed alone makes no character, and it changes the second r to R.
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, 'r');
    EXPECT_EQ(chars[1].wParam, 'R');
}

TEST_F(KeyInputTest, AltF4ClosesTheWindow)
{
    input_->keyPress(keysym::kAltLeft);
    input_->keyTap(keysym::kF4);
    input_->keyRelease(keysym::kAltLeft);
    // The case ends by the window's disappearance: the system key must lead to one WM_CLOSE, and
    // the default handling of that to one WM_DESTROY.
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !isWindow(window_); }));
    EXPECT_EQ(logged(WM_CLOSE).size(), 1u);
    EXPECT_EQ(logged(WM_DESTROY).size(), 1u);
}

}  // namespace
