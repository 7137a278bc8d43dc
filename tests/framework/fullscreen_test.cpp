// Full-screen mode: the requested size gives way to the screen's, and the window
// covers the whole screen from its top-left corner.
#include <gtest/gtest.h>

#include <optional>

#include "framework/Lumora.h"
#include "testing_support/window_lookup.h"
#include "testing_support/x_connection.h"
#include "tests/framework/framework_test_support.h"

namespace {

constexpr const char* kTitle = "Lumora full screen";

TEST(FullScreenTest, WindowCoversTheScreenAndWidthHeightHoldItsSize)
{
    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    ASSERT_NE(x.screenWidth(), 800) << "the test needs a screen unlike the requested size";

    OGLWindowSetting(ARROW, "", GENERIC, "");
    ASSERT_TRUE(CreateOGLWindow(kTitle, 800, 600, 32, true));
    EXPECT_TRUE(FullScreen);
    EXPECT_EQ(Width, x.screenWidth());
    EXPECT_EQ(Height, x.screenHeight());

    const std::optional<Window> window = testing_support::findWindowByTitle(x.display(), kTitle);
    ASSERT_TRUE(window.has_value());
    const testing_support::Rect screen{0, 0, x.screenWidth(), x.screenHeight()};
    // A window manager may take a moment to settle a full-screen window.
    EXPECT_TRUE(framework_test::pumpUntil([&] {
        const auto client = testing_support::clientGeometry(x.display(), *window);
        return client && *client == screen;
    }));
    DeleteOGLWindow();
}

}  // namespace
