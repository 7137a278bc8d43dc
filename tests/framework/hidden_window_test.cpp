// The framework's loop while its window is on no screen: minimised through the window
// manager, a program that calls SetGLMsg every frame draws no frames until the window is back,
// and then draws again.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "framework/Lumora.h"
#include "platform/gl_context.h"
#include "testing_support/wait.h"
#include "testing_support/window_lookup.h"
#include "testing_support/window_manager_requests.h"
#include "testing_support/x_connection.h"
#include "tests/framework/framework_test_support.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kTitle = "Lumora hidden";

TEST(HiddenWindowTest, AMinimisedWindowDrawsNoFramesUntilItIsBack)
{
    // The window is brought back from a second thread, on a connection of its own.
    ASSERT_TRUE(testing_support::initializeXThreads());
    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    ASSERT_TRUE(x.windowManagerRunning());

    OGLWindowSetting(ARROW, "", GENERIC, "");
    ASSERT_TRUE(CreateOGLWindow(kTitle, 320, 240, 32, false));
    const std::optional<Window> window = testing_support::findWindowByTitle(x.display(), kTitle);
    ASSERT_TRUE(window.has_value());
    std::atomic<long> frames{0};
    auto frame = [&] {
        glClear(GL_COLOR_BUFFER_BIT);
        SetGLMsg();
        platform::swapBuffers(dcWindow);
        ++frames;
    };
    auto drawUntil = [&](auto&& done) {
        return testing_support::waitUntil(
            [&] {
                for (int i = 0; i < 16 && !done(); ++i) frame();
                return done();
            },
            30s, 1ms);
    };
    ASSERT_TRUE(drawUntil([&] { return testing_support::isViewable(x.display(), *window); }));

    // A task bar, on a connection of its own, sees the window minimised, counts the frames the
    // program draws in the second after, and brings the window back.
    std::atomic<bool> restoring{false};
    bool minimised = false;
    long whileHidden = 0;
    std::thread taskBar([&] {
        testing_support::XConnection own;
        minimised =
            testing_support::waitUntil([&] { return !testing_support::isViewable(own.display(), *window); });
        const long hiddenFrom = frames;
        // The one timed span in this test, and rightly so: it is the window over which frames
        // must not come. No event marks frames that are not drawn; a slow machine can only
        // make the count smaller, never fail the test wrongly.
        std::this_thread::sleep_for(1s);
        whileHidden = frames - hiddenFrom;
        restoring = true;
        testing_support::activateThroughWindowManager(own.display(), *window);
    });
    testing_support::minimiseThroughWindowManager(x.display(), *window);
    while (!restoring) frame();
    taskBar.join();
    ASSERT_TRUE(minimised) << "the window manager did not minimise the window";
    // The frames in flight when the window manager unmapped it, at most.
    EXPECT_LE(whileHidden, 3) << "frames drawn in a second for a minimised window";

    const long back = frames;
    EXPECT_TRUE(drawUntil([&] {
        return testing_support::isViewable(x.display(), *window) && frames > back + 10;
    })) << "the loop did not draw again once the window was back";
    EXPECT_TRUE(Active);
    DeleteOGLWindow();
}

}  // namespace
