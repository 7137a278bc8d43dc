// Top-level windows as the window manager (or, without one, the screen) sees
// them: windowed and full-screen geometry, decorations, title, icon, and
// closing through the close box. Runs with and without a window manager.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with it.
#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/x11/x11_platform.h"
#include "testing_support/testing_support.h"
#include "tests/platform/message_log.h"

namespace {

using namespace platform;
using platform_test::logged;
using platform_test::messageLog;

// The caption, system menu and minimise box are there, but no sizing border or maximise box. The
// allowed actions tested below follow from this: close and minimise yes, resize and maximise no.
constexpr std::uint32_t kWindowedStyle =
    WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// No WS_CAPTION here. The style alone does not mean full screen: the tests use it once at the size
// of the screen and once at 320 by 200, and only the first may get the full-screen state.
constexpr std::uint32_t kFullScreenStyle =
    WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_SYSMENU;

// Reads a property that holds a list of atoms and returns their names. The list is empty when the
// property is absent, has another type or cannot be read, so a caller that checks for a missing
// name must first know that the list has arrived.
std::vector<std::string> atomList(Display* display, ::Window window, const char* property)
{
    std::vector<std::string> names;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so at most 64 atoms are read. An absent property still
    // returns Success, but with null data, hence the second check.
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 64, False, XA_ATOM,
                           &type, &format, &count, &after, &data) != Success ||
        data == nullptr)
        return names;
    // Xlib hands out format 32 data as an array of longs, whatever the size of a long, and Atom is
    // an unsigned long, so the cast fits on 64-bit systems too.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
        char* name = XGetAtomName(display, atoms[i]);
        names.emplace_back(name != nullptr ? name : "");
        XFree(name);
    }
    XFree(data);
    return names;
}

bool has(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Each test keeps its window in window_ and looks at it from two sides: through the platform's
// calls and through x_, a connection of its own that sees what the server holds.
class TopLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(initialize()) << lastError();
        ASSERT_TRUE(x_.ok());
        ASSERT_TRUE(x_.waitForWindowManager());
        // The log is shared by all tests of the process. The closing tests expect exactly one
        // WM_CLOSE, so messages of an earlier test must not be counted.
        messageLog().clear();
        platform_test::setMessageHook(nullptr);
    }
    void TearDown() override
    {
        // The closing tests have already destroyed their window, and a test that failed early may
        // still have 0 here. The pump afterwards handles what the destruction left in the queue
        // before the next test starts.
        if (isWindow(window_))
            destroyWindow(window_);
        platform_test::pumpPending();
    }
    // Showing a window only asks for it to be mapped. This pumps messages until the server reports
    // it viewable, or gives up and returns false.
    bool waitViewable()
    {
        return platform_test::pumpUntil(
            [&] { return testing_support::isViewable(x_.display(), x11::nativeWindow(window_)); });
    }
    testing_support::XConnection x_;
    WindowHandle window_ = 0;
};

TEST_F(TopLevelTest, WindowedHasItsClientSizeAtTheTopLeftCornerAndAFixedSize)
{
    window_ = platform_test::createLoggingWindow("windowed geometry", 400, 300, kWindowedStyle);
    ASSERT_NE(window_, 0u);
    ASSERT_TRUE(waitViewable());
    const ::Window xw = x11::nativeWindow(window_);
    // The window manager may still be placing it.
    ASSERT_TRUE(platform_test::pumpUntil([&] {
        // There may be no frame to measure yet; that counts as not placed and the wait goes on.
        auto frame = testing_support::frameGeometry(x_.display(), xw);
        return frame && frame->x == 0 && frame->y == 0;
    }));
    auto client = testing_support::clientGeometry(x_.display(), xw);
    ASSERT_TRUE(client.has_value());
    EXPECT_EQ(client->width, 400);
    EXPECT_EQ(client->height, 300);
    // A window manager's frame sits at 0,0 and the client lies inside it, moved by the
    // decorations. Only without one is the client itself in the corner.
    if (!x_.windowManagerRunning()) {
        EXPECT_EQ(client->x, 0);
        EXPECT_EQ(client->y, 0);
    }
    Rect rect;
    ASSERT_TRUE(getWindowRect(window_, &rect));
    // The platform's window rectangle is that of the client, without the frame: it starts where
    // the server has the client and is 400 wide.
    EXPECT_EQ(rect.left, client->x);
    EXPECT_EQ(rect.top, client->y);
    EXPECT_EQ(rect.right - rect.left, 400);

    auto limits = testing_support::sizeLimits(x_.display(), xw);
    ASSERT_TRUE(limits.has_value());
    EXPECT_EQ(limits->minWidth, 400);
    EXPECT_EQ(limits->maxWidth, 400);
    EXPECT_EQ(limits->minHeight, 300);
    EXPECT_EQ(limits->maxHeight, 300);
    EXPECT_FALSE(has(testing_support::netWmState(x_.display(), xw), "_NET_WM_STATE_FULLSCREEN"));

    if (x_.windowManagerRunning()) {
        // What the window manager lets a person do with it.
        std::vector<std::string> actions;
        // The window manager sets this property in its own time. The wait must succeed, since on
        // an empty list the two checks for missing actions would pass without proving anything.
        ASSERT_TRUE(platform_test::pumpUntil([&] {
            actions = atomList(x_.display(), xw, "_NET_WM_ALLOWED_ACTIONS");
            return !actions.empty();
        }));
        EXPECT_TRUE(has(actions, "_NET_WM_ACTION_CLOSE"));
        EXPECT_TRUE(has(actions, "_NET_WM_ACTION_MINIMIZE"));
        EXPECT_FALSE(has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
        EXPECT_FALSE(has(actions, "_NET_WM_ACTION_RESIZE"));
        // A caption: the frame is taller than the client.
        auto frame = testing_support::frameGeometry(x_.display(), xw);
        ASSERT_TRUE(frame.has_value());
        EXPECT_GT(frame->height, 300);
    }
}

TEST_F(TopLevelTest, FullScreenCoversTheScreenAtItsResolution)
{
    const int width = screenWidth();
    const int height = screenHeight();
    ASSERT_GT(width, 0);
    // Created without WS_VISIBLE, so that the state can be read while the window is still
    // unmapped; showWindow maps it afterwards.
    window_ = createWindow(0, platform_test::loggingClass(), "full screen", kFullScreenStyle & ~WS_VISIBLE, 0,
                           0, width, height, 0, 0, nullptr);
    ASSERT_NE(window_, 0u);
    const ::Window xw = x11::nativeWindow(window_);
    // Asked for before the window is first mapped.
    EXPECT_TRUE(has(testing_support::netWmState(x_.display(), xw), "_NET_WM_STATE_FULLSCREEN"));
    showWindow(window_, SW_SHOW);
    ASSERT_TRUE(waitViewable());
    // Client and frame must both match the screen, which leaves no room for decorations. On a 1280
    // by 1024 screen the client is 0, 0, 1280, 1024 and the frame is 1280 by 1024.
    EXPECT_TRUE(platform_test::pumpUntil([&] {
        auto frame = testing_support::frameGeometry(x_.display(), xw);
        auto client = testing_support::clientGeometry(x_.display(), xw);
        return frame && client && *client == testing_support::Rect{0, 0, width, height} &&
               frame->width == width && frame->height == height;
    }));
    // Compared with the width read before the window existed: covering the screen must not change
    // its resolution.
    EXPECT_EQ(screenWidth(), width);
    EXPECT_EQ(DisplayWidth(x_.display(), DefaultScreen(x_.display())), width);
    Rect client;
    ASSERT_TRUE(getClientRect(window_, &client));
    EXPECT_EQ(client.right, width);
    EXPECT_EQ(client.bottom, height);
}

TEST_F(TopLevelTest, ASmallCaptionlessWindowIsNotFullScreen)
{
    window_ = createWindow(0, platform_test::loggingClass(), "small popup", kFullScreenStyle, 0, 0, 320, 200,
                           0, 0, nullptr);
    ASSERT_NE(window_, 0u);
    EXPECT_FALSE(has(testing_support::netWmState(x_.display(), x11::nativeWindow(window_)),
                     "_NET_WM_STATE_FULLSCREEN"));
    Rect client;
    getClientRect(window_, &client);
    EXPECT_EQ(client.right, 320);
}

TEST_F(TopLevelTest, TitleAndIconReachTheWindowManager)
{
    WindowClass cls;
    cls.windowProc = defWindowProc;
    cls.className = "IconTest";
    cls.icon = systemApplicationIcon();
    ASSERT_NE(cls.icon, 0u);
    // Registering returns 0 when the name is already taken, as when the test is repeated in one
    // process. The class then counts as registered if it can be found.
    ASSERT_TRUE(registerClass(cls) != 0 || getClassInfo("IconTest", nullptr));
    window_ =
        createWindow(0, "IconTest", "Creazione di metaball", kWindowedStyle, 0, 0, 200, 100, 0, 0, nullptr);
    ASSERT_NE(window_, 0u);
    const ::Window xw = x11::nativeWindow(window_);
    // Xlib buffers requests per connection. Without this the title set on the platform's
    // connection might not have reached the server when x_ asks for it.
    XSync(x11::displayState()->display, False);
    EXPECT_EQ(testing_support::windowTitle(x_.display(), xw), "Creazione di metaball");
    // The two escaped bytes are one letter in UTF-8, so this also checks that a title outside
    // ASCII arrives byte for byte.
    setWindowText(window_, "Citt\xC3\xA0");
    XSync(x11::displayState()->display, False);
    EXPECT_EQ(testing_support::windowTitle(x_.display(), xw), "Citt\xC3\xA0");

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(x_.display(), xw, XInternAtom(x_.display(), "_NET_WM_ICON", False), 0,
                                 1 << 16, False, XA_CARDINAL, &type, &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr);
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    // Width and height are read next, so both must be there.
    ASSERT_GE(count, 2u);
    // The data is width, height, then the pixels row by row from the top, as 0xAARRGGBB. Pixel (x,
    // y) is at 2 + y * 32 + x: the middle (16, 16) at 530, the corner (0, 0) at 2. The whole is 2
    // + 1024 = 1026 values.
    EXPECT_EQ(values[0], 32u);
    EXPECT_EQ(values[1], 32u);
    EXPECT_EQ(count, 2u + 32u * 32u);
    // Opaque in the middle, transparent in the corner (32-bit values in longs).
    EXPECT_EQ((values[2 + 16 * 32 + 16] & 0xFFFFFFFFu) >> 24, 0xFFu);
    EXPECT_EQ((values[2] & 0xFFFFFFFFu) >> 24, 0u);
    XFree(data);

    // The program's name in both parts of WM_CLASS, as its desktop entry is named.
    XClassHint classHint{};
    // Returns zero on failure. On success both strings belong to the caller and are freed one by
    // one below.
    ASSERT_NE(XGetClassHint(x_.display(), xw, &classHint), 0);
    EXPECT_STREQ(classHint.res_name, program_invocation_short_name);
    EXPECT_STREQ(classHint.res_class, program_invocation_short_name);
    XFree(classHint.res_name);
    XFree(classHint.res_class);
}

TEST_F(TopLevelTest, ACursorFileServesAsTheWindowIcon)
{
    // The process id in the name keeps test runs at the same time from sharing a file.
    const std::string path =
        std::string(::testing::TempDir()) + "/" + std::to_string(getpid()) + "-icon.xcur";
    XcursorImages* images = XcursorImagesCreate(1);
    // Neither square nor 32 wide, so swapped sides or a picture scaled to the default icon's size
    // would show in the checks below.
    XcursorImage* image = XcursorImageCreate(24, 20);
    image->size = 24;
    image->xhot = 0;
    image->yhot = 0;
    for (int i = 0; i < 24 * 20; ++i) image->pixels[i] = 0xFF336699u;
    images->images[0] = image;
    // XcursorImagesCreate only makes room and leaves the count at 0. Saving and destroying both go
    // by this count, so without it no picture would be written and the image would leak.
    images->nimage = 1;
    ASSERT_TRUE(XcursorFilenameSaveImages(path.c_str(), images));
    XcursorImagesDestroy(images);
    const IconHandle icon = loadCursorFromFile(path.c_str());
    // Removed before the handle is checked, so a failed load leaves no file behind. From here on
    // the icon has to work without its file.
    std::remove(path.c_str());
    ASSERT_NE(icon, 0u);

    WindowClass cls;
    cls.windowProc = defWindowProc;
    cls.className = "CursorFileIcon";
    cls.icon = icon;
    ASSERT_TRUE(registerClass(cls) != 0 || getClassInfo("CursorFileIcon", nullptr));
    window_ = createWindow(0, "CursorFileIcon", "file icon", kWindowedStyle, 0, 0, 100, 80, 0, 0, nullptr);
    ASSERT_NE(window_, 0u);
    XSync(x11::displayState()->display, False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(x_.display(), x11::nativeWindow(window_),
                                 XInternAtom(x_.display(), "_NET_WM_ICON", False), 0, 1 << 16, False,
                                 XA_CARDINAL, &type, &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr);
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    // Two values for the size and 480 pixels make 482. The check ends the test on a mismatch, so
    // the reads below stay inside the data.
    ASSERT_EQ(count, 2u + 24u * 20u);
    EXPECT_EQ(values[0], 24u);
    EXPECT_EQ(values[1], 20u);
    EXPECT_EQ(values[2] & 0xFFFFFFFFu, 0xFF336699u);
    XFree(data);
}

TEST_F(TopLevelTest, TheCloseBoxBecomesCloseAndThenDestroy)
{
    window_ = platform_test::createLoggingWindow("close me", 200, 100, kWindowedStyle);
    ASSERT_NE(window_, 0u);
    ASSERT_TRUE(waitViewable());
    const ::Window xw = x11::nativeWindow(window_);
    // Without a window manager there is nobody to pass a close request on, so the delete message
    // goes to the window directly.
    if (x_.windowManagerRunning())
        testing_support::requestCloseThroughWindowManager(x_.display(), xw);
    else
        testing_support::sendDeleteWindow(x_.display(), xw);
    // The handle stops being a window once the destruction is through, so both messages are in the
    // log by the time they are counted.
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !isWindow(window_); }));
    ASSERT_EQ(logged(WM_CLOSE).size(), 1u);
    ASSERT_EQ(logged(WM_DESTROY).size(), 1u);
    // The X window must go as well, not just the handle. The server may handle the destroy request
    // a little later, so x_ asks until it is gone.
    EXPECT_TRUE(testing_support::waitUntil([&] { return !testing_support::windowExists(x_.display(), xw); }));
}

TEST_F(TopLevelTest, AltF4ClosesThroughTheDefaultProcedure)
{
    if (x_.windowManagerRunning())
        GTEST_SKIP() << "the window manager keeps Alt+F4 for itself";
    window_ = platform_test::createLoggingWindow("alt f4", 200, 100, kWindowedStyle);
    ASSERT_TRUE(waitViewable());
    // Key events go to the window with the focus, so the keys must wait until this window has it.
    ASSERT_TRUE(platform_test::pumpUntil([&] { return getForegroundWindow() == window_; }));
    testing_support::XTestInput input(x_.display());
    Rect rect;
    getWindowRect(window_, &rect);
    // Ten pixels in from the corner lies inside the 200 by 100 window. X then delivers the key
    // here whether the focus is set on the window or follows the pointer.
    input.moveTo(rect.left + 10, rect.top + 10);
    ASSERT_TRUE(input.keyTap(XK_F4, testing_support::kAlt));
    ASSERT_TRUE(platform_test::pumpUntil([&] { return !isWindow(window_); }));
    EXPECT_EQ(logged(WM_CLOSE).size(), 1u);
}

}  // namespace
