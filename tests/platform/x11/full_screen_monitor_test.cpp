// Full screen on a desktop with several monitors: the screen metrics are the
// primary monitor's, and a full-screen window fills that monitor, with and
// without a window manager. Needs a 2560 x 1024 screen to lay monitors on.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with it.
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/display.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/x11/x11_platform.h"
#include "testing_support/testing_support.h"
#include "tests/platform/message_log.h"
#include "tests/platform/x11/randr_monitors.h"

namespace {

using namespace platform;
using platform_test::logged;
using testing_support::Rect;

// Lays RandR monitors over one X screen and checks that the platform takes the primary one for the
// whole screen. The fixture defines a layout from kCases on the server before each parameterized
// test and clears it afterwards, so the metrics, the full-screen window and the message box are
// tried under every layout. A separate test takes the window manager's place on the root window
// and reads the request the platform sends. Monitors belong to the server and not to the process,
// so a layout that is not cleared would carry over into later tests.
constexpr int kScreenWidth = 2560;
constexpr int kScreenHeight = 1024;
// No separate call asks for full screen: createWindow has to recognize it from the style, position
// and size it is given.
constexpr std::uint32_t kFullScreenStyle =
    WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_SYSMENU;

// A monitor layout and the rectangle, in root window coordinates, that the platform must take for
// the screen.
struct MonitorCase {
    const char* name;
    // Empty stands for no defined monitors, when the whole screen counts as one.
    std::vector<randr_test::MonitorSpec> monitors;
    Rect primary;
};

// The primary is tried on the right, on the left and away from the top edge. The small one spans x
// 1600 to 2560 and leaves 152 rows free above and below (152 + 720 + 152 = 1024), so a wrong y
// offset shows too.
const MonitorCase kCases[] = {
    {"SecondOfTwoPrimary",
     {{"lumora-left", {0, 0, 1280, 1024}, false}, {"lumora-right", {1280, 0, 1280, 1024}, true}},
     {1280, 0, 1280, 1024}},
    {"FirstOfTwoPrimary",
     {{"lumora-left", {0, 0, 1280, 1024}, true}, {"lumora-right", {1280, 0, 1280, 1024}, false}},
     {0, 0, 1280, 1024}},
    {"SmallerPrimaryAtAnOffset",
     {{"lumora-wide", {0, 0, 1600, 1024}, false}, {"lumora-small", {1600, 152, 960, 720}, true}},
     {1600, 152, 960, 720}},
    // Without a primary monitor the first the server lists is taken.
    {"NonePrimary",
     {{"lumora-right", {1280, 0, 1280, 1024}, false}, {"lumora-left", {0, 0, 1280, 1024}, false}},
     {1280, 0, 1280, 1024}},
    {"OneMonitorForTheWholeScreen", {}, {0, 0, kScreenWidth, kScreenHeight}},
};

// GoogleTest finds this overload by the argument's type and prints the name in its messages
// instead of the bytes of the struct.
void PrintTo(const MonitorCase& c, std::ostream* out)
{
    *out << c.name;
}

class FullScreenMonitorTest : public ::testing::TestWithParam<MonitorCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(initialize()) << lastError();
        ASSERT_TRUE(x_.ok());
        ASSERT_TRUE(x_.waitForWindowManager());
        // The layouts have fixed coordinates, so they fit only a screen of exactly this size.
        ASSERT_EQ(x_.screenWidth(), kScreenWidth) << "run on a 2560x1024 screen";
        ASSERT_EQ(x_.screenHeight(), kScreenHeight) << "run on a 2560x1024 screen";
        ASSERT_TRUE(randr_test::hasMonitors(x_.display()));
        // Cleared and not just left alone, so that monitors from an earlier run cannot enter this
        // case.
        if (GetParam().monitors.empty())
            randr_test::clearMonitors(x_.display());
        else
            ASSERT_TRUE(randr_test::defineMonitors(x_.display(), GetParam().monitors));
    }
    // Runs even when an assertion has ended the test body early. The window goes first and its
    // last messages are pumped while the layout still stands.
    void TearDown() override
    {
        if (window_ != 0)
            destroyWindow(window_);
        platform_test::pumpPending();
        randr_test::clearMonitors(x_.display());
    }

    testing_support::XConnection x_;
    // Kept in the fixture so that TearDown can destroy it; stays 0 in a test that makes no window
    // of its own.
    WindowHandle window_ = 0;
};

TEST_P(FullScreenMonitorTest, ScreenMetricsAndTheFullScreenWindowAreThePrimaryMonitors)
{
    const Rect primary = GetParam().primary;
    // The platform was initialized before SetUp changed the monitors, so the metrics have to
    // follow the layout and not a size remembered from the start.
    EXPECT_EQ(screenWidth(), primary.width);
    EXPECT_EQ(screenHeight(), primary.height);

    // As the framework asks for a full-screen window: the screen metrics' size
    // at the default position.
    window_ = createWindow(0, platform_test::loggingClass(), "full screen monitor", kFullScreenStyle,
                           CW_USEDEFAULT, CW_USEDEFAULT, screenWidth(), screenHeight(), 0, 0, nullptr);
    ASSERT_NE(window_, 0u);
    const ::Window xw = x11::nativeWindow(window_);
    // Read without waiting: the state has to be on the window by the time createWindow returns.
    const auto state = testing_support::netWmState(x_.display(), xw);
    EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_FULLSCREEN"), state.end());
    // A window manager may take a moment to settle a full-screen window.
    EXPECT_TRUE(platform_test::pumpUntil([&] {
        const auto client = testing_support::clientGeometry(x_.display(), xw);
        // The position counts as much as the size: where two monitors are both 1280 x 1024, a
        // window on the wrong one would still have the right size.
        return client && *client == primary && testing_support::isViewable(x_.display(), xw);
    }));

    // Plain Rect is the test helper's type here, with a position and a size. This one holds edges,
    // and as client coordinates start at 0, right and bottom equal the width and height.
    platform::Rect client;
    ASSERT_TRUE(getClientRect(window_, &client));
    EXPECT_EQ(client.right, primary.width);
    EXPECT_EQ(client.bottom, primary.height);
    const auto sizes = logged(WM_SIZE, window_);
    // The first WM_SIZE must already carry the monitor's size, with no smaller one before it.
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.front().lParam, makePointParam(primary.width, primary.height));
}

// The start-up question opens where the program's window will: centred on the primary monitor.
TEST_P(FullScreenMonitorTest, TheMessageBoxIsCentredOnThePrimaryMonitor)
{
    const char* caption = "lumora monitor question";
    int answer = -1;
    std::thread shown(
        [&] { answer = messageBox("Settare lo schermo intero?", caption, MB_YESNO | MB_ICONQUESTION); });
    const auto box = testing_support::findWindowByTitle(x_.display(), caption);
    std::optional<Rect> area;
    if (box)
        // A window manager may still be placing it; the key is typed once the box has the
        // keyboard, which it takes only once it is on the screen.
        testing_support::waitUntil([&] {
            area = testing_support::clientGeometry(x_.display(), *box);
            return area && testing_support::isViewable(x_.display(), *box) &&
                   std::abs(area->center().x - GetParam().primary.center().x) <= 30 &&
                   testing_support::focusedWindow(x_.display()) == *box;
        });
    testing_support::XTestInput input(x_.display());
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(input.keyTap(XK_Return));
    shown.join();
    EXPECT_EQ(answer, IDYES);
    ASSERT_TRUE(area.has_value());
    EXPECT_NEAR(area->center().x, GetParam().primary.center().x, 30);
    EXPECT_NEAR(area->center().y, GetParam().primary.center().y, 30);
}

// A window manager that can put full-screen windows on chosen monitors is asked
// for the primary one, by its index in the server's list. The test plays that
// window manager: it maps what is mapped and notes the request.
TEST(FullScreenMonitorRequestTest, AWindowManagerWithFullScreenMonitorsIsAskedForThePrimary)
{
    ASSERT_TRUE(initialize()) << lastError();
    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    // X lets only one client at a time redirect the root window's children, so this part cannot be
    // played beside a real window manager.
    if (x.windowManagerRunning())
        GTEST_SKIP() << "plays the window manager itself";
    ASSERT_TRUE(randr_test::hasMonitors(x.display()));
    ASSERT_TRUE(randr_test::defineMonitors(x.display(), {{"lumora-left", {0, 0, 1280, 1024}, false},
                                                         {"lumora-right", {1280, 0, 1280, 1024}, true}}));
    // The index is looked up because the server need not list the monitors in the order they were
    // defined.
    int count = 0, primaryIndex = -1;
    XRRMonitorInfo* monitors = XRRGetMonitors(x.display(), x.root(), True, &count);
    for (int i = 0; i < count; ++i)
        if (monitors[i].primary)
            primaryIndex = i;
    XRRFreeMonitors(monitors);
    ASSERT_GE(primaryIndex, 0);

    const Atom request = x.atom("_NET_WM_FULLSCREEN_MONITORS");
    Atom supported[] = {x.atom("_NET_WM_STATE"), x.atom("_NET_WM_STATE_FULLSCREEN"), request};
    // This announces what the window manager supports, and has to be in place before the window is
    // created. For format 32 Xlib expects an array of longs, which Atom matches in width.
    XChangeProperty(x.display(), x.root(), x.atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(supported), 3);
    // Redirection turns the platform's attempt to map its window into a MapRequest for this
    // client. The same selection delivers client messages sent to the root window for the window
    // manager.
    XSelectInput(x.display(), x.root(), SubstructureRedirectMask | SubstructureNotifyMask);
    // Waits until the server has handled both requests; otherwise the platform, on its own
    // connection, could map its window before they take effect.
    XSync(x.display(), False);

    const WindowHandle window =
        createWindow(0, platform_test::loggingClass(), "full screen request", kFullScreenStyle, CW_USEDEFAULT,
                     CW_USEDEFAULT, screenWidth(), screenHeight(), 0, 0, nullptr);
    ASSERT_NE(window, 0u);
    const ::Window xw = x11::nativeWindow(window);
    std::vector<long> asked;
    EXPECT_TRUE(platform_test::pumpUntil([&] {
        // XNextEvent blocks on an empty queue, so XPending guards it and control returns to
        // pumpUntil.
        while (XPending(x.display()) > 0) {
            XEvent event;
            XNextEvent(x.display(), &event);
            if (event.type == MapRequest)
                XMapWindow(x.display(), event.xmaprequest.window);
            else if (event.type == ClientMessage && event.xclient.message_type == request &&
                     event.xclient.window == xw)
                asked.assign(event.xclient.data.l, event.xclient.data.l + 5);
        }
        return !asked.empty();
    }));
    const long p = primaryIndex;
    // The first four values name the monitors for the top, bottom, left and right edges, here all
    // the primary; the final 1 marks the request as coming from an application.
    EXPECT_EQ(asked, (std::vector<long>{p, p, p, p, 1}));

    destroyWindow(window);
    platform_test::pumpPending();
    XSelectInput(x.display(), x.root(), NoEventMask);
    // Later windows must not find the announcement of a window manager that is gone.
    XDeleteProperty(x.display(), x.root(), x.atom("_NET_SUPPORTED"));
    randr_test::clearMonitors(x.display());
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(MonitorSetUps, FullScreenMonitorTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MonitorCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
