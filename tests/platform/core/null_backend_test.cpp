// The display-free backend itself: what the core asks of a native window system is kept in
// records and counters a test can read, and the GL calls are counted, never crash.
#include <gtest/gtest.h>

#include <vector>

#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/gl_context.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/null/null_backend.h"
#include "platform/paint.h"
#include "platform/pixel_image.h"
#include "platform/status_bar.h"
#include "platform/window.h"
#include "platform/window_shape.h"
#include "tests/platform/message_log.h"

namespace {

using namespace platform;

// Gives each test a freshly reset null backend and one visible logging window whose creation
// messages have already been handled.
class NullBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: install() puts the null backend in use, reset() clears what an
        // earlier test left in it, and only then does initialize() run on it.
        null::install();
        null::reset();
        ASSERT_TRUE(initialize());
        window_ = platform_test::createLoggingWindow("null window", 200, 100);
        // A fatal failure here makes GoogleTest skip the test body but still call TearDown(),
        // which then finds window_ at 0.
        ASSERT_NE(window_, 0u);
        platform_test::pumpPending();
    }
    void TearDown() override
    {
        // Some tests destroy the window themselves or reset the backend, so the handle may already
        // be dead.
        if (isWindow(window_))
            destroyWindow(window_);
        platform_test::pumpPending();
    }
    WindowHandle window_ = 0;
};

TEST_F(NullBackendTest, AWindowsRecordFollowsWhatTheCoreAsked)
{
    // The record is live: the same pointer shows each later change without being fetched again. It
    // must not be read after destroyWindow(), so the check at the end asks for the record anew.
    const null::WindowRecord* record = null::windowRecord(window_);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->topLevel);
    EXPECT_TRUE(record->mapped);
    EXPECT_EQ(record->title, "null window");
    EXPECT_EQ(record->width, 200);
    EXPECT_TRUE(record->fixedSize) << "no WS_THICKFRAME";
    EXPECT_FALSE(record->fullScreen);
    setWindowText(window_, "renamed");
    EXPECT_EQ(record->title, "renamed");
    moveWindow(window_, 30, 40, 120, 80, false);
    EXPECT_EQ(record->x, 30);
    EXPECT_EQ(record->height, 80);
    showWindow(window_, SW_HIDE);
    EXPECT_FALSE(record->mapped);

    // Counters run on across calls, so the test compares with the value taken just before instead
    // of expecting a fixed total.
    const int destroyed = null::counters().windowsDestroyed;
    ASSERT_TRUE(destroyWindow(window_));
    EXPECT_EQ(null::windowRecord(window_), nullptr);
    EXPECT_EQ(null::counters().windowsDestroyed, destroyed + 1);
}

TEST_F(NullBackendTest, ACaptionlessWindowCoveringTheScreenAsksForFullScreen)
{
    null::setScreenSize(640, 480);
    const WindowHandle full = createWindow(0, platform_test::loggingClass(), "full", WS_POPUP | WS_VISIBLE, 0,
                                           0, 800, 600, 0, 0, nullptr);
    ASSERT_NE(full, 0u);
    const null::WindowRecord* record = null::windowRecord(full);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->fullScreen);
    // The window asked for 800 by 600, but its record holds the size of the 640 by 480 screen it
    // covers.
    EXPECT_EQ(record->width, 640);
    EXPECT_EQ(record->height, 480);
    destroyWindow(full);
    null::setScreenSize(1024, 768);
}

TEST_F(NullBackendTest, PixelFormatsAndContextsAreCountedAndSwapsReachTheWindow)
{
    const DeviceContextHandle dc = getDC(window_);
    ASSERT_NE(dc, 0u);
    PixelFormatDescriptor request;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.cColorBits = 32;
    request.cDepthBits = 24;
    // A device context needs a pixel format before it can swap or carry a GL context. The order
    // the test follows is choose, set, create the context, make it current, swap.
    EXPECT_FALSE(swapBuffers(dc)) << "no format yet";
    EXPECT_EQ(createGLContext(dc), 0u);
    const int format = choosePixelFormat(dc, &request);
    // Format numbers start at 1, because 0 means that no format was found.
    ASSERT_EQ(format, 1);
    PixelFormatDescriptor described;
    // The 1 returned is the length of the list, not the number passed in: with six formats listed,
    // describing the third returns 6.
    EXPECT_EQ(describePixelFormat(dc, format, &described), 1);
    EXPECT_NE(described.dwFlags & PFD_DOUBLEBUFFER, 0u);
    // This backend lists a single format, so 2 lies beyond the list. The refusal leaves the
    // context free to take a valid format next.
    EXPECT_FALSE(setPixelFormat(dc, 2, &request));
    ASSERT_TRUE(setPixelFormat(dc, format, &request));

    const int created = null::counters().contextsCreated;
    const GLContextHandle context = createGLContext(dc);
    ASSERT_NE(context, 0u);
    EXPECT_EQ(null::counters().contextsCreated, created + 1);
    ASSERT_TRUE(makeCurrent(dc, context));
    EXPECT_EQ(getCurrentContext(), context);
    const int swaps = null::counters().swaps;
    EXPECT_TRUE(swapBuffers(dc));
    EXPECT_TRUE(swapBuffers(dc));
    EXPECT_EQ(null::counters().swaps, swaps + 2);
    // Each swap is counted twice, in the shared counters and in the window's own record. The
    // record began with this window, so it can be compared with a plain 2.
    EXPECT_EQ(null::windowRecord(window_)->swaps, 2);

    // A window that goes takes the current context's binding with it.
    destroyWindow(window_);
    EXPECT_EQ(getCurrentContext(), 0u);
    EXPECT_FALSE(swapBuffers(dc)) << "its device context went with it";
    // The context outlives the window it was made for and has to be deleted separately. Its handle
    // is good for one deletion; the second reports failure.
    EXPECT_TRUE(deleteGLContext(context));
    EXPECT_FALSE(deleteGLContext(context));
}

TEST_F(NullBackendTest, DrawingIsCounted)
{
    const int puts = null::counters().pixelPuts;
    const DeviceContextHandle dc = getDC(window_);
    const std::vector<std::uint32_t> pixels(4 * 4, 0x123456);
    EXPECT_TRUE(putPixels(dc, 0, 0, 4, 4, pixels.data(), 4));
    // The pitch counts pixels, not bytes: 4 is enough for a row of four 32-bit pixels, and 3 is
    // refused. The refused call draws nothing, so the counter rises by one for the two calls.
    EXPECT_FALSE(putPixels(dc, 0, 0, 4, 4, pixels.data(), 3)) << "a pitch shorter than a row";
    EXPECT_EQ(null::counters().pixelPuts, puts + 1);

    // The second rectangle has left and right both at 5, so its width is 0 and it is left out of
    // the stored shape.
    const Rect shape[] = {{0, 0, 10, 10}, {5, 5, 5, 20}};
    ASSERT_TRUE(setWindowShape(window_, shape, 2));
    EXPECT_EQ(null::windowRecord(window_)->shape.size(), 1u) << "empty rectangles add nothing";

    const WindowHandle bar = createStatusWindow(WS_CHILD | WS_VISIBLE, "Percorso file", window_, 3);
    ASSERT_NE(bar, 0u);
    platform_test::pumpPending();
    // The bar is a child window with a record of its own, and its painting comes through the
    // queue, so the count is read after pumping.
    EXPECT_EQ(null::windowRecord(bar)->statusBarDraws, 1) << "drawn when first painted";
    const char* text = "parte";
    sendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<std::intptr_t>(text));
    platform_test::pumpPending();
    // The new text accounts for exactly one more draw once the queue has been emptied.
    EXPECT_EQ(null::windowRecord(bar)->statusBarDraws, 2);
}

TEST_F(NullBackendTest, SystemCursorsAndIconsExistWithoutADisplay)
{
    EXPECT_NE(loadSystemCursor(IDC_ARROW), 0u);
    EXPECT_EQ(loadSystemCursor(IDC_ARROW), loadSystemCursor(IDC_ARROW)) << "shared";
    // An unknown number gives 0 and does not fall back to the arrow.
    EXPECT_EQ(loadSystemCursor(12345), 0u);
    const IconHandle icon = loadSystemIcon(IDI_APPLICATION);
    int width = 0, height = 0;
    // Icon handles are accepted where cursor handles are, so one size query serves both.
    ASSERT_TRUE(getCursorSize(icon, &width, &height));
    EXPECT_EQ(width, 32);
    EXPECT_EQ(loadCursorFromFile("/nonexistent.cur"), 0u);
}

}  // namespace

// What one test leaves behind (windows, a class, queued messages, injected events, counters,
// settings, the current GL context, a refusal's reason) is gone after reset, and the handles
// start again from the beginning.
TEST_F(NullBackendTest, ResetStartsFromNothing)
{
    // The steps from here to the failed createWindow() each leave one kind of state behind, and
    // the checks after reset() look for them.
    const DeviceContextHandle dc = getDC(window_);
    PixelFormatDescriptor request;
    ASSERT_TRUE(setPixelFormat(dc, choosePixelFormat(dc, &request), &request));
    const GLContextHandle context = createGLContext(dc);
    ASSERT_TRUE(makeCurrent(dc, context));
    postMessage(window_, WM_USER, 0, 0);
    // Nothing looks at the queue before the reset, so this key is still a pending event and not
    // yet a message.
    null::injectKey(VK_SPACE, true);
    null::setScreenSize(320, 200);
    // The class was never registered, so this fails and leaves its reason in lastError() for the
    // reset to clear.
    EXPECT_EQ(createWindow(0, "Unregistered", "", WS_POPUP, 0, 0, 1, 1, 0, 0, nullptr), 0u);
    const WindowHandle first = window_;

    null::reset();
    EXPECT_FALSE(isWindow(first));
    EXPECT_EQ(null::windowRecord(first), nullptr);
    // The window class goes too, so the window made at the end depends on createLoggingWindow()
    // registering it again.
    EXPECT_FALSE(getClassInfo("PlatformTestLogging", nullptr));
    EXPECT_EQ(getCurrentContext(), 0u);
    EXPECT_EQ(null::pendingEvents(), 0u);
    EXPECT_EQ(null::counters().windowsCreated, 0);
    EXPECT_EQ(lastError(), "");
    EXPECT_EQ(screenWidth(), 1024);
    Message message;
    EXPECT_FALSE(peekMessage(&message, 0, 0, 0, PM_REMOVE));

    // Assigning to window_ hands the new window to TearDown(). Since numbering restarts, a handle
    // kept from before a reset may name a different, living window afterwards.
    window_ = platform_test::createLoggingWindow("after reset", 50, 40);
    EXPECT_EQ(window_, first) << "handles are counted from the start again";
}

namespace {

using platform::null::BoxInput;

// The display-free backend's message box: it answers from the input queued for it, and keeps
// every picture it showed.
TEST(NullMessageBoxTest, AnswersFromTheQueuedInputAndKeepsItsPictures)
{
    platform::null::install();
    platform::null::reset();
    // Keys are given as X11 keysyms, in which a Latin letter is its own character code.
    constexpr unsigned long kTab = 0xFF09, kReturn = 0xFF0D, kLetterN = 'n';
    constexpr unsigned kYesNo = platform::MB_YESNO | platform::MB_ICONQUESTION;
    struct Case {
        const char* name;
        unsigned type;
        std::vector<BoxInput> input;
        int answer;
        std::size_t pictures;  // the first, then one for each change
    };
    // Tab moves the focus and so adds a picture, while Enter, a letter or a close ends the box
    // without another. When the input runs out, a question returns 0, which is none of its
    // buttons' answers, but a notice returns IDOK.
    const Case cases[] = {
        {"Tab then Enter takes No",
         kYesNo,
         {{BoxInput::Kind::Key, kTab}, {BoxInput::Kind::Key, kReturn}},
         platform::IDNO,
         2},
        {"the underlined letter answers", kYesNo, {{BoxInput::Kind::Key, kLetterN}}, platform::IDNO, 1},
        {"a closed question answers No", kYesNo, {{BoxInput::Kind::Close}}, platform::IDNO, 1},
        {"a question left without input has no answer", kYesNo, {}, 0, 1},
        {"a notice left without input counts as seen", platform::MB_OK, {}, platform::IDOK, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The input has to be queued before the call, because messageBox() returns when the queue
        // is used up and does not wait for more.
        platform::null::queueBoxInput(c.input);
        EXPECT_EQ(platform::messageBox("Settare lo schermo intero?", "Video!", c.type), c.answer);
        const platform::null::ShownBox& box = platform::null::shownBoxes().back();
        EXPECT_EQ(box.caption, "Video!");
        EXPECT_EQ(box.answer, c.answer);
        // This has to stop the test on a mismatch, since the lines below index into the pictures.
        ASSERT_EQ(box.pictures.size(), c.pictures);
        EXPECT_GT(box.pictures.front().width(), 200);
        if (c.pictures == 2) {
            EXPECT_FALSE(box.pictures[0] == box.pictures[1]) << "the focus moved to No";
        }
    }

    // A click answers where press and release hit the same button.
    const platform::Rect no = platform::null::shownBoxes().front().buttons.at(1);
    platform::null::queueBoxInput({{BoxInput::Kind::Move, 0, false, no.left + 2, no.top + 2},
                                   {BoxInput::Kind::Press, 0, false, no.left + 2, no.top + 2},
                                   {BoxInput::Kind::Release, 0, false, no.left + 2, no.top + 2}});
    EXPECT_EQ(platform::messageBox("Settare lo schermo intero?", "Video!", kYesNo), platform::IDNO);
    // The opening picture and one for each of the three events make 4. Unlike Enter, the release
    // that answers is also drawn.
    EXPECT_EQ(platform::null::shownBoxes().back().pictures.size(), 4u) << "hovered, pressed, released";
}

}  // namespace
