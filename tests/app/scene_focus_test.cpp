// The metaball scene under a window manager when the keyboard goes to another window: a key
// held in the scene and released elsewhere does not stay held.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "tests/app/scene_session.h"

namespace {

using namespace std::chrono_literals;
using testing_support::Image;

// Another program's window, beside the scene.
class OtherWindow {
public:
    // Keeps a reference to the connection, which must outlive this object because the destructor
    // destroys the window through it.
    explicit OtherWindow(testing_support::XConnection& x) : x_(x)
    {
        Display* d = x.display();
        window_ = XCreateSimpleWindow(d, x.root(), 900, 100, 300, 300, 0, BlackPixel(d, DefaultScreen(d)),
                                      WhitePixel(d, DefaultScreen(d)));
        XStoreName(d, window_, "Another program");
        XSizeHints hints{};
        // USPosition and USSize mark the geometry as the user's choice, which window managers
        // usually honour, so the window lands beside the scene and not wherever placement rules
        // put it.
        hints.flags = USPosition | USSize;
        hints.x = 900;
        hints.y = 100;
        hints.width = hints.height = 300;
        XSetWMNormalHints(d, window_, &hints);
        XSelectInput(d, window_, KeyPressMask | KeyReleaseMask);
        XMapWindow(d, window_);
        XSync(d, False);
    }
    ~OtherWindow() { XDestroyWindow(x_.display(), window_); }
    Window window() const { return window_; }

private:
    testing_support::XConnection& x_;
    Window window_;
};

// Clicks the title bar of a framed window, which gives it the keyboard, and waits for that.
bool focusByTitleBar(scene_test::SceneSession& session, Window window)
{
    Display* d = session.x().display();
    const auto frame = testing_support::frameGeometry(d, window);
    const auto client = testing_support::clientGeometry(d, window);
    // The client area must start below the frame's top edge, otherwise there is no title bar to
    // click. With the frame at y = 100 and the client at y = 120, the click lands at y = 110.
    if (!frame || !client || client->y <= frame->y)
        return false;
    session.input().click(client->x + client->width / 2, (frame->y + client->y) / 2);
    return testing_support::waitUntil([&] { return testing_support::focusedWindow(d) == window; });
}

// Compares two pictures taken right after R, one before and one after the keyboard changed windows
// while W was down. They can match only if W no longer counts as held.
TEST(SceneFocusTest, AKeyReleasedWhileAnotherWindowHasTheKeyboardIsNoLongerHeld)
{
    scene_test::SceneSession session;
    ASSERT_TRUE(session.started()) << session.problem();
    // The test needs frames with title bars and focus changes by click, both of which come from
    // the window manager.
    ASSERT_TRUE(session.x().windowManagerRunning());
    const auto question = session.waitForQuestion();
    ASSERT_TRUE(question) << "the start-up question did not appear";
    const auto scene = session.answer(*question, false);
    ASSERT_TRUE(scene) << "no scene window after No";
    const Image first = session.settledPicture();
    // The baseline is taken after a reset, not from the first picture, because R also sets the
    // quality to 50 and so changes the surface itself.
    session.input().keyTap(XK_r);
    const Image clean = session.pictureAfterChange(first);
    testing_support::saveArtifact(clean, "scene-focus-clean-reset");

    OtherWindow other(session.x());
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return testing_support::isViewable(session.x().display(), other.window()); }));
    // Mapping the other window may have given it the keyboard, and W has to go to the scene.
    ASSERT_TRUE(focusByTitleBar(session, *scene)) << "the scene did not get the keyboard back";

    // Hold W in the scene, click into the other window, release W there, come back.
    ASSERT_TRUE(session.input().keyPress(XK_w));
    const auto otherFrame = testing_support::frameGeometry(session.x().display(), other.window());
    ASSERT_TRUE(otherFrame);
    ASSERT_TRUE(session.input().click(otherFrame->center().x, otherFrame->center().y));
    // The click only asks for the focus change. Releasing W before it has happened would deliver
    // the release to the scene and test nothing.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return testing_support::focusedWindow(session.x().display()) == other.window();
    })) << "the other window did not get the keyboard";
    ASSERT_TRUE(session.input().keyRelease(XK_w));
    const Image held = session.settledPicture();
    testing_support::saveArtifact(held, "scene-focus-after-w");
    // Shows that the press did reach the scene; without this, the final comparison would also pass
    // if W had never arrived.
    EXPECT_GT(testing_support::differenceCount(clean, held), 0) << "W moved the small source while held";
    ASSERT_TRUE(focusByTitleBar(session, *scene));

    session.input().keyTap(XK_r);
    // If W were still held, the frames after the reset would move the small source up again, 0.025
    // each, and the picture would differ from the clean one.
    const Image reset = session.pictureAfterChange(held);
    testing_support::saveArtifact(reset, "scene-focus-reset-after-return");
    EXPECT_EQ(testing_support::differenceCount(clean, reset), 0)
        << "after R the small source is back where a clean reset puts it";
    const testing_support::ProcessResult result = session.quitWithEscape();
    EXPECT_TRUE(result.exitedWith(0)) << result.err;
}

}  // namespace
