// The framework's window under a window manager: framed, fixed in size, and closed
// through the manager's close request, which ends the application's loop.
#include <gtest/gtest.h>

#include <optional>

#include "framework/Lumora.h"
#include "testing_support/close_request.h"
#include "testing_support/wait.h"
#include "testing_support/window_lookup.h"
#include "testing_support/x_connection.h"
#include "tests/framework/framework_test_support.h"

namespace {

constexpr const char* kTitle = "Lumora close";

TEST(WindowManagerTest, FramedFixedSizeWindowClosedThroughTheManagerEndsActive)
{
    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    ASSERT_TRUE(x.windowManagerRunning());

    OGLWindowSetting(ARROW, "", GENERIC, "");
    ASSERT_TRUE(CreateOGLWindow(kTitle, 800, 600, 32, false));
    ASSERT_TRUE(Active);
    const std::optional<Window> window = testing_support::findWindowByTitle(x.display(), kTitle);
    ASSERT_TRUE(window.has_value());

    // The manager frames the window within a moment of its mapping.
    ASSERT_TRUE(framework_test::pumpUntil(
        [&] { return testing_support::frameWindow(x.display(), *window) != *window; }));
    const auto client = testing_support::clientGeometry(x.display(), *window);
    ASSERT_TRUE(client.has_value());
    EXPECT_EQ(client->width, 800);
    EXPECT_EQ(client->height, 600);
    const auto limits = testing_support::sizeLimits(x.display(), *window);
    ASSERT_TRUE(limits.has_value()) << "the window cannot be resized";
    EXPECT_EQ(limits->minWidth, 800);
    EXPECT_EQ(limits->maxWidth, 800);
    EXPECT_EQ(limits->minHeight, 600);
    EXPECT_EQ(limits->maxHeight, 600);

    testing_support::requestCloseThroughWindowManager(x.display(), *window);
    ASSERT_TRUE(framework_test::pumpUntil([] { return !Active; }));
    EXPECT_FALSE(platform::isWindow(hWindow));
    EXPECT_TRUE(
        testing_support::waitUntil([&] { return !testing_support::windowExists(x.display(), *window); }));

    // Teardown after the window is gone must still be harmless.
    DeleteOGLWindow();
    EXPECT_FALSE(Active);
}

}  // namespace
