// The status bar: a child of the main window reading "Percorso file", divided into
// the parts the application gave in StatusItem.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <optional>

#include "framework/Lumora.h"
#include "platform/gl_context.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "testing_support/image.h"
#include "testing_support/png_file.h"
#include "tests/framework/framework_test_support.h"
#ifdef LUMORA_TEST_ON_WAYLAND
#include "tests/support/wayland/grim_screenshot.h"
#else
#include "testing_support/screenshot.h"
#include "testing_support/x_connection.h"
#endif

namespace {

// What the screen shows in a rectangle: from the X server, or from the Wayland compositor
// through grim when built for it.
#ifdef LUMORA_TEST_ON_WAYLAND
testing_support::Image screenArea(testing_support::Rect rect)
{
    return testing_support::wayland::grabArea(rect);
}
#else
testing_support::Image screenArea(testing_support::Rect rect)
{
    static testing_support::XConnection x;
    return x.ok() ? testing_support::grabRect(x.display(), rect) : testing_support::Image{};
}
#endif

constexpr const char* kTitle = "Lumora status bar";

TEST(StatusBarTest, ShowsItsTextAndTheApplicationsParts)
{
    ShowStatusBar = true;
    MaxStatusItem = 2;
    StatusItem[1] = 300;
    StatusItem[2] = -1;
    OGLWindowSetting(ARROW, "", GENERIC, "");
    ASSERT_TRUE(CreateOGLWindow(kTitle, 800, 600, 32, false));

    ASSERT_NE(hStatus, 0u);
    EXPECT_EQ(hStatus, aWnd);
    EXPECT_EQ(platform::getParent(hStatus), hWindow);
    EXPECT_EQ(platform::getDlgCtrlID(hStatus), 0x7712u);
    EXPECT_STREQ(FileName, "Percorso file");
    for (std::size_t i = std::strlen("Percorso file"); i < sizeof FileName; ++i)
        ASSERT_EQ(FileName[i], 0) << "at " << i;
    EXPECT_EQ(Edges[1], 300);
    EXPECT_EQ(Edges[2], -1);

    std::int32_t parts[4] = {};
    EXPECT_EQ(
        platform::sendMessage(hStatus, platform::SB_GETPARTS, 4, reinterpret_cast<std::intptr_t>(parts)), 2);
    EXPECT_EQ(parts[0], 300);
    EXPECT_EQ(parts[1], -1);

    // A frame of a pale colour, so the bar's dark text stands out wherever it is drawn.
    glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    platform::swapBuffers(dcWindow);
    platform::Rect bar;
    ASSERT_TRUE(platform::getWindowRect(hStatus, &bar));
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.right, 800);
    EXPECT_EQ(bar.bottom, 600) << "the bar lies along the bottom of the client area";
    ASSERT_GT(bar.bottom - bar.top, 8);

    const testing_support::Rect barRect{bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top};
    // Inside the first part, clear of the bar's edges and the separator at x = 300.
    const testing_support::Rect firstPart{2, 2, 280, barRect.height - 4};
    std::optional<testing_support::Rect> text;
    testing_support::Image shot;
    EXPECT_TRUE(framework_test::pumpUntil([&] {
        shot = screenArea(barRect);
        text = testing_support::boundingBox(shot, firstPart, testing_support::darkerThan(80));
        // The bar's own light face, not whatever lay there before it showed.
        const bool shown = testing_support::luminance(testing_support::dominantColor(shot, firstPart)) > 150;
        return shown && text && text->width > 40;
    })) << "no text in the first part of the bar; see "
        << testing_support::saveArtifact(shot, "status_bar");
    ASSERT_TRUE(text.has_value());
    // "Percorso file" in a small user-interface font: a short run of text at the left end.
    EXPECT_LT(text->x, 40);
    EXPECT_LT(text->right(), 250);
    EXPECT_LE(text->height, barRect.height);
    DeleteOGLWindow();
}

}  // namespace
