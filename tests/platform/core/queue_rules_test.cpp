// The queue's rules on the display-free backend where they go beyond what every
// implementation is held to (tests/platform/conformance): keys, exposures,
// resizes and closes from the window system, window filters, update areas,
// and exact counts that only injected input can promise.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/null/null_backend.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "tests/platform/message_log.h"
#include "tests/platform/queue_fixture.h"

namespace {

using namespace platform;
using platform_test::logged;
using platform_test::messageLog;

// Lies above WM_USER, the range left to programs, so no input, size or paint message can be
// mistaken for it in the exact sequences compared below.
constexpr std::uint32_t kAppMessage = WM_USER + 100;

// Each test starts with one shown logging window of 200 by 160, an empty queue and an empty log. A
// test then either takes messages raw with takeAll(), which runs no window procedure for them, or
// dispatches them with pumpPending() and reads what the procedures logged.
class QueueRulesTest : public platform_test::QueueFixture {
protected:
    // The null backend has to be installed and reset before initialize(), so that the platform
    // starts on it with no state from the test before. A failed ASSERT here also keeps the test
    // body from running.
    void SetUp() override
    {
        null::install();
        null::reset();
        ASSERT_TRUE(initialize());
        platform_test::setMessageHook(nullptr);
        window_ = platform_test::createLoggingWindow("queue rules", 200, 160);
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(getWindowRect(window_, &rect_));
        // What creating and showing the window left behind would otherwise head every compared
        // sequence. The log is cleared after the draining, so anything logged on the way goes too.
        platform_test::drainQueue();
        messageLog().clear();
    }
    // Every message number taken, paints validated on the way.
    static std::vector<std::uint32_t> takeAll(std::vector<Message>* taken = nullptr)
    {
        std::vector<std::uint32_t> numbers;
        Message m;
        // The bound turns a message that keeps coming back into a failed comparison instead of an
        // endless loop.
        for (int i = 0; i < 1000 && peekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) {
            // A paint request lasts as long as the window has an update area, so taking the
            // message is not enough: without validating the whole window, the next peek would find
            // WM_PAINT again.
            if (m.message == WM_PAINT)
                validateRect(m.window, nullptr);
            numbers.push_back(m.message);
            if (taken != nullptr)
                taken->push_back(m);
        }
        return numbers;
    }
    // Lets the injected events arrive, as the queue's next look would.
    static void arrive()
    {
        // Looking without removing brings the injected events into the queue and leaves every
        // message there for the test to take.
        Message m;
        peekMessage(&m, 0, 0, 0, PM_NOREMOVE);
    }
    // The window's place on the screen. Injected pointer positions are screen coordinates, so
    // tests add an offset to its corner and expect that offset back in lParam: left + 29 arrives
    // as x = 29.
    Rect rect_;
};

// getMessage() has three answers: 1 for a message, 0 for the quit and -1 for a failure. A loop
// that tests only for non-zero would therefore not end on the last one.
TEST_F(QueueRulesTest, AGetWithNothingLeftToComeFailsInsteadOfHanging)
{
    ASSERT_TRUE(postMessage(window_, kAppMessage, 0, 0));
    Message m;
    ASSERT_EQ(getMessage(&m, 0, 0, 0), 1);
    // Nothing can arrive any more: a blocking get says so instead of hanging.
    EXPECT_EQ(getMessage(&m, 0, 0, 0), -1);
}

TEST_F(QueueRulesTest, AWindowFilterTakesTheWindowsAndItsChildrensMessages)
{
    const WindowHandle inner = child(10, 10, 20, 20, 1);
    const WindowHandle other = platform_test::createLoggingWindow("other", 50, 50);
    platform_test::drainQueue();
    // The message for the other window is posted first, so a filter that merely took the oldest
    // message would return wParam 1 instead of 2.
    postMessage(other, kAppMessage, 1, 0);
    postMessage(inner, kAppMessage, 2, 0);
    postMessage(window_, kAppMessage, 3, 0);
    Message m;
    ASSERT_TRUE(peekMessage(&m, window_, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2);
    ASSERT_TRUE(peekMessage(&m, window_, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3);
    EXPECT_FALSE(peekMessage(&m, window_, 0, 0, PM_REMOVE));
    // The filtered looks passed over this message without dropping it; a look without a filter
    // still finds it.
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.window, other);
    destroyWindow(other);
}

// The shared suite has quitting after posted messages and before paints; keys come before it too.
TEST_F(QueueRulesTest, QuitComesAfterInput)
{
    // The quit is requested before the key is injected and is still taken after it, so its place
    // depends on what else is waiting and not on when it was posted.
    postQuitMessage(5);
    null::injectKey('W', true);
    Message m;
    ASSERT_EQ(getMessage(&m, 0, 0, 0), 1);
    EXPECT_EQ(m.message, WM_KEYDOWN);
    ASSERT_EQ(getMessage(&m, 0, 0, 0), 0);
    EXPECT_EQ(m.message, WM_QUIT);
}

// The two areas join to left min(10, 150) = 10, top min(10, 5) = 5, right max(20, 400) = 400 and
// bottom max(20, 12) = 20. The right edge is then cut to the client width, 200.
TEST_F(QueueRulesTest, UpdateAreasGrowToTheirBoundingBoxWithinTheClientArea)
{
    const Rect a{10, 10, 20, 20};
    const Rect b{150, 5, 400, 12};  // partly outside the 200 x 160 client area
    invalidateRect(window_, &a, false);
    invalidateRect(window_, &b, true);
    Rect update;
    ASSERT_TRUE(getUpdateRect(window_, &update));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.top, 5);
    EXPECT_EQ(update.right, 200);
    EXPECT_EQ(update.bottom, 20);
    // Validating a part of it leaves the whole box; covering it clears it.
    validateRect(window_, &a);
    // Taking the small square out would leave a shape that a single rectangle cannot describe, so
    // the box stays as it was.
    EXPECT_TRUE(getUpdateRect(window_, &update));
    PaintStruct paint;
    ASSERT_NE(beginPaint(window_, &paint), 0u);
    // One of the two invalidations asked for erasing. That request survives the joining, although
    // the other one passed false.
    EXPECT_TRUE(paint.erase);
    EXPECT_EQ(paint.paint.right, 200);
    // The area is already empty between beginPaint() and endPaint(): beginning the paint is what
    // validates it.
    EXPECT_FALSE(getUpdateRect(window_, &update));
    EXPECT_TRUE(endPaint(window_, &paint));
    EXPECT_FALSE(endPaint(window_, &paint)) << "a paint context ends once";
    // An area outside the client area asks for nothing.
    const Rect outside{300, 300, 310, 310};
    invalidateRect(window_, &outside, false);
    EXPECT_FALSE(getUpdateRect(window_, &update));
}

TEST_F(QueueRulesTest, AnExposedHiddenWindowIsPaintedOnlyOnceShown)
{
    showWindow(window_, SW_HIDE);
    platform_test::drainQueue();
    // An exposure of a hidden window must not produce a paint, since nothing of the window can be
    // seen.
    null::injectExpose(window_, Rect{0, 0, 50, 50});
    Message m;
    EXPECT_FALSE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    // Showing the window puts more than the paint in the queue, so the next look is limited to
    // WM_PAINT; an open one could return the focus message first.
    showWindow(window_, SW_SHOW);
    // Shown, it also gets the focus back (WM_SETFOCUS).
    ASSERT_TRUE(peekMessage(&m, 0, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
}

TEST_F(QueueRulesTest, OnlyTheLatestPointerMoveAtTheEndOfTheInputWaits)
{
    for (int i = 0; i < 20; ++i) {
        // Each move is brought in by its own look, so a newer move has to replace one already
        // waiting in the queue. The last round, i = 19, gives x = 10 + 19 = 29 and y = 20 + 19 =
        // 39.
        null::injectPointerMove(rect_.left + 10 + i, rect_.top + 20 + i);
        arrive();
    }
    postMessage(window_, kAppMessage, 0, 0);
    std::vector<Message> taken;
    const auto numbers = takeAll(&taken);
    // The posted message comes out first although it was posted after the moves: posted messages
    // are taken before input.
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{kAppMessage, WM_MOUSEMOVE}));
    EXPECT_EQ(taken[1].window, window_);
    EXPECT_EQ(lowWord(taken[1].lParam), 29u);
    EXPECT_EQ(highWord(taken[1].lParam), 39u);
    // The point of a message stays in screen coordinates, while lParam is relative to the window's
    // client area.
    EXPECT_EQ(taken[1].point.x, rect_.left + 29);
    // A posted message does not stand between two moves: it waits apart from the input.
    null::injectPointerMove(rect_.left + 1, rect_.top + 1);
    arrive();
    postMessage(window_, kAppMessage, 0, 0);
    null::injectPointerMove(rect_.left + 2, rect_.top + 2);
    std::vector<Message> after;
    EXPECT_EQ(takeAll(&after), (std::vector<std::uint32_t>{kAppMessage, WM_MOUSEMOVE}));
    EXPECT_EQ(lowWord(after[1].lParam), 2u);
}

// A click has to be seen where it happened. The move to 30, 40 stands before the button messages
// and must keep its position, while the two moves after them have nothing in between and merge
// into the later one, 60, 70.
TEST_F(QueueRulesTest, AMoveIsNeverMergedPastAButtonMessage)
{
    null::injectPointerMove(rect_.left + 30, rect_.top + 40);
    null::injectButton(null::Button::Left, true);
    null::injectButton(null::Button::Left, false);
    null::injectPointerMove(rect_.left + 50, rect_.top + 60);
    null::injectPointerMove(rect_.left + 60, rect_.top + 70);
    std::vector<Message> taken;
    EXPECT_EQ(takeAll(&taken),
              (std::vector<std::uint32_t>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE}));
    EXPECT_EQ(lowWord(taken[0].lParam), 30u);
    // Injecting a button passes no position; the message takes the pointer's place at that moment,
    // which is still 30 and not the later 60.
    EXPECT_EQ(lowWord(taken[1].lParam), 30u);
    EXPECT_EQ(lowWord(taken[3].lParam), 60u);
}

TEST_F(QueueRulesTest, AChildsContextMenuGoesToItsParent)
{
    const WindowHandle inner = child(100, 80, 50, 40, 9);
    platform_test::drainQueue();
    messageLog().clear();
    // The point 110, 90 lies inside the child, which covers 100 to 150 across and 80 to 120 down.
    null::injectPointerMove(rect_.left + 110, rect_.top + 90);
    null::injectButton(null::Button::Right, true);
    null::injectButton(null::Button::Right, false);
    // The messages must be dispatched and not just taken, because it is the child's procedure,
    // through the default one, that hands the menu request on to the parent.
    platform_test::pumpPending();
    const auto menus = logged(WM_CONTEXTMENU);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].window, inner);
    EXPECT_EQ(menus[1].window, window_);
    // The parent's message still carries the child in wParam, so the parent can tell which window
    // was clicked.
    EXPECT_EQ(menus[1].wParam, static_cast<std::intptr_t>(inner));
}

TEST_F(QueueRulesTest, AKeyDownTakenFromTheQueueTranslatesToItsCharacterOnce)
{
    // The second key-down without a release between them makes it a repeat. The third argument is
    // the character that the key produces.
    null::injectKey('A', true, 'a');
    null::injectKey('A', true, 'a');
    null::injectKey('A', false);
    Message down;
    ASSERT_TRUE(peekMessage(&down, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(down.message, WM_KEYDOWN);
    EXPECT_EQ(down.wParam, 'A');
    EXPECT_EQ(down.lParam & kKeyWasDownBit, 0);
    ASSERT_TRUE(translateMessage(&down));
    EXPECT_FALSE(translateMessage(&down)) << "one character per key-down";
    Message m;
    // The character is taken ahead of the repeated key-down that was already waiting, so a program
    // sees it right after the key it belongs to.
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_CHAR);
    EXPECT_EQ(m.wParam, 'a');
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_NE(m.lParam & kKeyWasDownBit, 0) << "a repeat says the key was down";
    // A message that did not come from the queue translates to nothing.
    Message made = m;
    // This key-down has not been translated yet, so a copy differing only in its time shows that
    // the refusal comes from not matching the message taken, not from the character being used up.
    made.time += 1;
    EXPECT_FALSE(translateMessage(&made));
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYUP);
    EXPECT_NE(m.lParam & kKeyReleasedBit, 0);
}

// The shared suite closes a window with Alt+F4; here, the default procedure's way to it.
TEST_F(QueueRulesTest, AltF4GoesThroughTheSystemCommandToTheClose)
{
    // The last argument says that Alt is held, which makes the key a WM_SYSKEYDOWN. From there the
    // default procedure leads on to WM_SYSCOMMAND, WM_CLOSE and WM_DESTROY, and each must be
    // logged exactly once.
    null::injectKey(VK_F4, true, 0, true);
    platform_test::pumpPending();
    EXPECT_FALSE(isWindow(window_));
    EXPECT_EQ(logged(WM_SYSKEYDOWN).size(), 1u);
    EXPECT_EQ(logged(WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(logged(WM_CLOSE).size(), 1u);
    EXPECT_EQ(logged(WM_DESTROY).size(), 1u);
}

TEST_F(QueueRulesTest, TheWindowManagersCloseDestroysTheWindowThroughTheDefaultProcedure)
{
    // The request arrives as a WM_CLOSE that the program could refuse. The window goes here
    // because the logging procedure leaves the message to the default one.
    null::injectClose(window_);
    platform_test::pumpPending();
    EXPECT_FALSE(isWindow(window_));
    EXPECT_EQ(logged(WM_CLOSE).size(), 1u);
    EXPECT_EQ(logged(WM_DESTROY).size(), 1u);
}

TEST_F(QueueRulesTest, AWindowDestroyedFromOutsideEndsAsADestroyedOne)
{
    const WindowHandle inner = child(10, 10, 20, 20, 1);
    postMessage(window_, kAppMessage, 0, 0);
    // The count is read before the outside destruction, so any native destroy call made while the
    // program tidies up would show as a difference.
    const int destroyedBefore = null::counters().windowsDestroyed;
    null::injectDestroy(window_);
    EXPECT_TRUE(isWindow(window_)) << "the program hears of it when it next looks";
    platform_test::pumpPending();
    EXPECT_FALSE(isWindow(window_));
    EXPECT_FALSE(isWindow(inner));
    const auto destroys = logged(WM_DESTROY);
    ASSERT_EQ(destroys.size(), 2u);
    // The parent hears of its end before its child does, the same order as when the program
    // destroys the window itself.
    EXPECT_EQ(destroys[0].window, window_);
    EXPECT_EQ(destroys[1].window, inner);
    EXPECT_TRUE(logged(kAppMessage).empty()) << "its queued messages are dropped";
    EXPECT_EQ(null::counters().windowsDestroyed, destroyedBefore) << "no native window is destroyed twice";
}

TEST_F(QueueRulesTest, AResizeByTheWindowManagerArrivesAsAQueuedSize)
{
    null::injectResize(window_, 320, 240);
    null::injectResize(window_, 320, 240);
    std::vector<Message> taken;
    // The same size twice is one change.
    EXPECT_EQ(takeAll(&taken), (std::vector<std::uint32_t>{WM_SIZE}));
    EXPECT_EQ(lowWord(taken[0].lParam), 320u);
    EXPECT_EQ(highWord(taken[0].lParam), 240u);
    // The new size is in force by the time WM_SIZE has been taken, with no dispatch needed: the
    // client area already reports a width of 320.
    Rect client;
    ASSERT_TRUE(getClientRect(window_, &client));
    EXPECT_EQ(client.right, 320);
}

// Another client resizing the window, or asking to close it, as fast as it can: at most one size
// and one close request wait for the window, each the latest, and a key pressed after the flood
// comes right behind them.
TEST_F(QueueRulesTest, AFloodOfSizesAndCloseRequestsHoldsOneOfEachPerWindow)
{
    const WindowHandle other = platform_test::createLoggingWindow("other", 100, 80);
    ASSERT_NE(other, 0u);
    platform_test::drainQueue();
    for (int i = 0; i < 20000; ++i) {
        null::injectResize(window_, 200 + i % 300, 100 + i % 200);
        // The sizes start at 101 by 81, one more than the window was created with, so each of them
        // differs from the initial size.
        null::injectResize(other, 101 + i % 50, 81 + i % 40);
        null::injectExpose(window_, Rect{i % 100, 0, i % 100 + 5, 5});
        null::injectClose(window_);
    }
    // This resize comes after every close request and every resize of the other window, yet it is
    // expected first: a newer size replaces the waiting one in its old place in the queue.
    null::injectResize(window_, 321, 241);
    null::injectKey('Q', true);
    std::vector<Message> taken;
    std::vector<std::uint32_t> numbers = takeAll(&taken);
    // Input-side messages keep the order in which they first came, the key behind them. The 20000
    // exposures join into one update area, which yields a single paint once nothing else waits.
    const std::vector<std::uint32_t> expected{WM_SIZE, WM_SIZE, WM_CLOSE, WM_KEYDOWN, WM_PAINT};
    ASSERT_EQ(numbers, expected);
    EXPECT_EQ(taken[0].window, window_);
    EXPECT_EQ(lowWord(taken[0].lParam), 321u) << "the latest size";
    EXPECT_EQ(highWord(taken[0].lParam), 241u);
    EXPECT_EQ(taken[1].window, other);
    destroyWindow(other);
}

// The focus and key messages the windows' procedures got, in order.
std::vector<std::pair<WindowHandle, std::uint32_t>> focusAndKeysLogged()
{
    std::vector<std::pair<WindowHandle, std::uint32_t>> seen;
    for (const auto& m : messageLog())
        if (m.message == WM_SETFOCUS || m.message == WM_KILLFOCUS || m.message == WM_KEYDOWN)
            seen.emplace_back(m.window, m.message);
    return seen;
}

// As on Windows, a focus change is sent to the window, never taken from the queue; it is sent
// once the input queued before it has been taken, so a loss never overtakes a key.
TEST_F(QueueRulesTest, AFocusChangeIsSentWhenTheQueueReachesItNeverTaken)
{
    null::injectKey('W', true);
    null::injectFocus(0);
    postMessage(window_, kAppMessage, 0, 0);
    Message m;
    // Neither a filter on the pointer nor one on another window returns it.
    EXPECT_FALSE(peekMessage(&m, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kAppMessage) << "posted messages come first";
    ASSERT_TRUE(peekMessage(&m, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    dispatchMessage(&m);
    EXPECT_TRUE(logged(WM_KILLFOCUS).empty()) << "not before the key is taken";
    // The procedure may look at the queue while it is told.
    int nestedPeeks = 0;
    platform_test::setMessageHook([&](const platform_test::LoggedMessage& logged, std::intptr_t*) {
        Message nested;
        if (logged.message == WM_KILLFOCUS && nestedPeeks++ == 0) {
            EXPECT_FALSE(peekMessage(&nested, 0, 0, 0, PM_NOREMOVE));
        }
        return false;
    });
    EXPECT_FALSE(peekMessage(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(nestedPeeks, 1);
    using Seen = std::vector<std::pair<WindowHandle, std::uint32_t>>;
    EXPECT_EQ(focusAndKeysLogged(), (Seen{{window_, WM_KEYDOWN}, {window_, WM_KILLFOCUS}}));

    // A filter that skips the key leaves the focus change behind it waiting.
    null::injectFocus(window_);
    platform_test::pumpPending();
    messageLog().clear();
    null::injectKey('E', true);
    null::injectFocus(0);
    ASSERT_TRUE(peekMessage(&m, 0, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    EXPECT_FALSE(peekMessage(&m, 0, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_TRUE(focusAndKeysLogged().empty());
    platform_test::pumpPending();
    EXPECT_EQ(focusAndKeysLogged(), (Seen{{window_, WM_KEYDOWN}, {window_, WM_KILLFOCUS}}));
}

// Another client flipping the focus as fast as it can: one change waits per window, the latest,
// and a key pressed after the flood comes right behind. A loss merged into a regain still tells
// the window it lost the keyboard (keys released meanwhile went elsewhere).
TEST_F(QueueRulesTest, AFocusFloodLeavesOneChangePerWindowTheLatest)
{
    const WindowHandle other = platform_test::createLoggingWindow("other", 100, 80);
    ASSERT_NE(other, 0u);
    null::injectFocus(window_);
    platform_test::pumpPending();
    messageLog().clear();
    using Seen = std::vector<std::pair<WindowHandle, std::uint32_t>>;
    struct Flood {
        const char* name;
        WindowHandle last;  // where the focus is when the flood ends
        Seen told;
    };
    const Flood floods[] = {
        {"ends in the window", window_, Seen{{window_, WM_KILLFOCUS}, {window_, WM_SETFOCUS}}},
        {"ends elsewhere", other, Seen{{window_, WM_KILLFOCUS}, {other, WM_SETFOCUS}}},
        // Each gain of the window without the keyboard is undone before it hears of it.
        {"back in the window", window_, Seen{{other, WM_KILLFOCUS}, {window_, WM_SETFOCUS}}},
    };
    for (const Flood& flood : floods) {
        SCOPED_TRACE(flood.name);
        const WindowHandle first = flood.last == window_ ? other : window_;
        for (int i = 0; i < 20000; ++i) {
            null::injectFocus(first);
            null::injectPointerMove(rect_.left + i % 50, rect_.top + 10);
            null::injectFocus(flood.last);
        }
        null::injectKey('Q', true);
        // Only the moves are taken: the latest, and one from before the first change it stands behind.
        const std::vector<std::uint32_t> numbers = takeAll();
        ASSERT_FALSE(numbers.empty());
        EXPECT_LE(numbers.size(), 3u);
        EXPECT_EQ(numbers.back(), WM_KEYDOWN);
        EXPECT_EQ(static_cast<std::size_t>(std::count(numbers.begin(), numbers.end(), WM_MOUSEMOVE)),
                  numbers.size() - 1);
        EXPECT_EQ(focusAndKeysLogged(), flood.told);
        messageLog().clear();
    }

    // A key heard before the flood stays ahead of it, one heard after it stays behind.
    null::injectKey('A', true);
    for (int i = 0; i < 1000; ++i) {
        null::injectFocus(other);
        null::injectFocus(window_);
    }
    null::injectKey('B', true);
    platform_test::pumpPending();
    EXPECT_EQ(
        focusAndKeysLogged(),
        (Seen{
            {window_, WM_KEYDOWN}, {window_, WM_KILLFOCUS}, {window_, WM_SETFOCUS}, {window_, WM_KEYDOWN}}));
    destroyWindow(other);
}

TEST_F(QueueRulesTest, CaptureSendsThePointerToTheCapturingWindowAndNegativeCoordinatesWrap)
{
    const WindowHandle inner = child(100, 80, 50, 40, 9);
    Rect childRect;
    ASSERT_TRUE(getWindowRect(inner, &childRect));
    // setCapture() returns the window that held the capture before, and here there was none.
    EXPECT_EQ(setCapture(inner), 0u);
    EXPECT_EQ(getCapture(), inner);
    // Left of and above the child, inside its parent: negative coordinates wrap at 65536.
    null::injectPointerMove(childRect.left - 10, childRect.top - 3);
    null::injectButton(null::Button::Left, true);
    platform_test::pumpPending();
    const auto moves = logged(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].window, inner);
    EXPECT_EQ(lowWord(moves[0].lParam), 65526u);
    EXPECT_EQ(highWord(moves[0].lParam), 65533u);
    const auto downs = logged(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(static_cast<std::int16_t>(lowWord(downs[0].lParam)), -10);
    EXPECT_EQ(static_cast<std::int16_t>(highWord(downs[0].lParam)), -3);

    EXPECT_TRUE(releaseCapture());
    EXPECT_EQ(getCapture(), 0u);
    null::injectButton(null::Button::Left, false);
    messageLog().clear();
    // Without the capture the window under the pointer gets the move. The child sits at 100, 80 in
    // its parent, so the parent sees 100 - 12 = 88 and 80 - 5 = 75.
    null::injectPointerMove(childRect.left - 12, childRect.top - 5);
    platform_test::pumpPending();
    const auto after = logged(WM_MOUSEMOVE);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].window, window_);
    EXPECT_EQ(lowWord(after[0].lParam), 88u);
    EXPECT_EQ(highWord(after[0].lParam), 75u);
}

TEST_F(QueueRulesTest, PointerInputOverNoWindowOfOursIsDropped)
{
    // The point is 100 beyond the lower right corner, where no window of the program lies. The
    // buttons follow the pointer there and are dropped as well.
    null::injectPointerMove(rect_.right + 100, rect_.bottom + 100);
    null::injectButton(null::Button::Left, true);
    null::injectButton(null::Button::Left, false);
    EXPECT_TRUE(takeAll().empty());
}

TEST_F(QueueRulesTest, TheWheelGoesToTheTopLevelWindowInScreenCoordinates)
{
    const WindowHandle inner = child(10, 10, 50, 50, 1);
    ASSERT_NE(inner, 0u);
    platform_test::drainQueue();
    null::injectPointerMove(rect_.left + 20, rect_.top + 20);
    // The wheel has no position of its own and uses the pointer's, here over the child. The
    // message still goes to the top-level window.
    null::injectWheel(-WHEEL_DELTA);
    std::vector<Message> taken;
    EXPECT_EQ(takeAll(&taken), (std::vector<std::uint32_t>{WM_MOUSEMOVE, WM_MOUSEWHEEL}));
    EXPECT_EQ(taken[1].window, window_);
    // The turn is a signed number in the high half of wParam, so it has to be read as 16 bits with
    // a sign to come out negative.
    EXPECT_EQ(static_cast<std::int16_t>(highWord(taken[1].wParam)), -WHEEL_DELTA);
    EXPECT_EQ(static_cast<std::int16_t>(lowWord(taken[1].lParam)), rect_.left + 20);
}

TEST_F(QueueRulesTest, TheShownWindowIsTheForegroundWindow)
{
    EXPECT_EQ(getForegroundWindow(), window_);
    const WindowHandle inner = child(0, 0, 20, 20, 1);
    ASSERT_NE(inner, 0u);
    EXPECT_EQ(getForegroundWindow(), window_) << "a child never is";
    // Hiding the window gives up the foreground; no other window takes its place here, so the
    // answer is 0.
    showWindow(window_, SW_HIDE);
    EXPECT_EQ(getForegroundWindow(), 0u);
}

}  // namespace
