// The status bar on an output of scale 2 (a private sway, scripts/with-sway --scale 2
// --second-output ...): it keeps its place in the window's units and is drawn at the output's
// pixels, the core's picture of the bar at scale 2 rather than the compositor's doubling of the
// picture at 1; moved to the output of scale 1 beside it, the picture at 1.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <string>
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
    ASSERT_EQ(outputs.size(), 2u);
    ASSERT_EQ(outputs.front().area.width, 640) << "a 1280x1024 output at scale 2, one of scale 1 beside it";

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

    // The bar where the window's corner is, at `scale`, once it equals the core's picture at that
    // scale.
    const int width = bar.right - bar.left;
    const int height = bar.bottom - bar.top;
    const auto expectBarAt = [&](int windowX, int scale, const char* name) {
        const testing_support::Image painted = platform_test::imageOf(platform::core::paintStatusBar(
            {300, -1}, {"Percorso file", ""}, width * scale, height * scale, scale));
        testing_support::Image shown;
        framework_test::pumpUntil([&] {
            shown = testing_support::wayland::grabArea({windowX + bar.left, bar.top, width, height}, scale);
            return testing_support::differenceCount(shown, painted) == 0;
        });
        EXPECT_TRUE(platform_test::samePicture(shown, painted, name));
    };
    expectBarAt(0, 2, "status-bar-scale-2");

    // On the output of scale 1 beside it, the bar is painted anew at 1.
    const int right = outputs[1].area.x;
    const std::string move = "swaymsg -q -- '[title=\"" + std::string(kTitle) +
                             "\"]' move absolute position " + std::to_string(right) + " 0";
    ASSERT_EQ(std::system(move.c_str()), 0);
    ASSERT_TRUE(framework_test::pumpUntil([&] {
        const auto moved = testing_support::wayland::findWindowByTitle(kTitle, std::chrono::milliseconds(0));
        return moved && moved->area.x == right;
    }));
    expectBarAt(right, 1, "status-bar-scale-1-output");
    DeleteOGLWindow();
}

}  // namespace
