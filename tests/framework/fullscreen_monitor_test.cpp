// Full-screen mode on a desktop with two monitors: Width and Height, the window
// and the viewport are all the primary monitor's, though it is neither the
// first monitor nor the size of the screen. Needs a 2560 x 1024 screen.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <optional>

#include "framework/Lumora.h"
#include "framework/gl/LumoraView.h"
#include "testing_support/window_lookup.h"
#include "testing_support/x_connection.h"
#include "tests/framework/framework_test_support.h"
#include "tests/platform/x11/randr_monitors.h"

namespace {

constexpr const char* kTitle = "Lumora full screen on the primary monitor";
const testing_support::Rect kPrimary{1600, 152, 960, 720};

TEST(FullScreenMonitorTest, WindowWidthHeightAndViewportAreThePrimaryMonitors)
{
    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    ASSERT_EQ(x.screenWidth(), 2560) << "run on a 2560x1024 screen";
    ASSERT_TRUE(x.waitForWindowManager());
    ASSERT_TRUE(randr_test::hasMonitors(x.display()));
    ASSERT_TRUE(randr_test::defineMonitors(
        x.display(), {{"lumora-wide", {0, 0, 1600, 1024}, false}, {"lumora-small", kPrimary, true}}));

    OGLWindowSetting(ARROW, "", GENERIC, "");
    ASSERT_TRUE(CreateOGLWindow(kTitle, 800, 600, 32, true));
    EXPECT_EQ(Width, kPrimary.width);
    EXPECT_EQ(Height, kPrimary.height);

    const std::optional<Window> window = testing_support::findWindowByTitle(x.display(), kTitle);
    ASSERT_TRUE(window.has_value());
    // A window manager may take a moment to settle a full-screen window.
    EXPECT_TRUE(framework_test::pumpUntil([&] {
        const auto client = testing_support::clientGeometry(x.display(), *window);
        return client && *client == kPrimary;
    }));

    OpenGL_Init(100.0, 0.0, 0.0, 0.0, 0.0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], kPrimary.width);
    EXPECT_EQ(viewport[3], kPrimary.height);
    DeleteOGLWindow();
    randr_test::clearMonitors(x.display());
}

}  // namespace
