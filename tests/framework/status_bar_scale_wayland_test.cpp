// The status bar on an output of scale 2 (a private sway, scripts/with-sway --scale 2): it keeps
// its place in the window's units and is drawn at the output's pixels, the core's picture of the
// bar at scale 2 rather than the compositor's doubling of the picture at 1.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "framework/Lumora.h"
#include "platform/core/status_bar_picture.h"
#include "platform/gl_context.h"
#include "platform/window.h"
#include "testing_support/wayland/grim_screenshot.h"
#include "testing_support/wayland/sway_tree.h"
#include "tests/framework/framework_test_support.h"
#include "tests/platform/painted_box.h"

namespace {

constexpr const char* kTitle = "Lumora status bar at scale 2";

TEST(StatusBarScaleWaylandTest, TheBarIsTheCoresPictureAtTheOutputsScale)
{
    const auto outputs = testing_support::wayland::swayOutputs();
    ASSERT_EQ(outputs.size(), 1u);
    ASSERT_EQ(outputs.front().area.width, 640) << "a 1280x1024 output at scale 2";

    ShowStatusBar = true;
    MaxStatusItem = 2;
    StatusItem[1] = 300;
    StatusItem[2] = -1;
    OGLWindowSetting(ARROW, "", GENERIC, "");
    ASSERT_TRUE(CreateOGLWindow(kTitle, 600, 400, 32, false));
    glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    platform::swapBuffers(dcWindow);

    platform::Rect bar;
    ASSERT_TRUE(platform::getWindowRect(hStatus, &bar));
    EXPECT_EQ(bar.right - bar.left, 600) << "the bar's size is in the window's units";
    EXPECT_EQ(bar.bottom, 400);
    platform::Rect drawable;
    ASSERT_TRUE(platform::getDrawableRect(hWindow, &drawable));
    EXPECT_EQ(drawable.right, 1200);
    EXPECT_EQ(drawable.bottom, 800);

    const int width = bar.right - bar.left;
    const int height = bar.bottom - bar.top;
    const testing_support::Image painted = platform_test::imageOf(
        platform::core::paintStatusBar({300, -1}, {"Percorso file", ""}, width * 2, height * 2, 2));
    testing_support::Image shown;
    framework_test::pumpUntil([&] {
        shown = testing_support::wayland::grabArea({bar.left, bar.top, width, height}, 2);
        return testing_support::differenceCount(shown, painted) == 0;
    });
    EXPECT_TRUE(platform_test::samePicture(shown, painted, "status-bar-scale-2"));
    DeleteOGLWindow();
}

}  // namespace
