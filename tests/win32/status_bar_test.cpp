// The status bar on Windows, read back from the common control itself: a child of the main
// window of the system's status bar class with the framework's id, along the bottom of the
// client area, divided into the application's parts, the first reading "Percorso file".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Lumora.h"
#include "platform/window.h"
#include "tests/win32/system_state.h"

namespace {

TEST(Win32StatusBarTest, TheControlHoldsTheTextAndTheApplicationsParts)
{
    ShowStatusBar = true;
    MaxStatusItem = 3;
    StatusItem[1] = 200;
    StatusItem[2] = 450;
    StatusItem[3] = -1;
    OGLWindowSetting(ARROW, "", GENERIC, "");
    ASSERT_TRUE(CreateOGLWindow("Lumora status bar", 800, 600, 32, false));
    ASSERT_NE(hStatus, 0u);

    EXPECT_EQ(win32_test::classNameOf(hStatus), "msctls_statusbar32");
    EXPECT_EQ(platform::getParent(hStatus), hWindow);
    EXPECT_EQ(platform::getDlgCtrlID(hStatus), 0x7712u);
    EXPECT_TRUE(platform::isWindowVisible(hStatus));
    EXPECT_EQ(win32_test::statusBarParts(hStatus), (std::vector<int>{200, 450, -1}));
    EXPECT_EQ(win32_test::statusBarText(hStatus, 0), "Percorso file");
    EXPECT_EQ(win32_test::statusBarText(hStatus, 1), "");
    EXPECT_EQ(win32_test::statusBarText(hStatus, 2), "");

    platform::Rect client;
    ASSERT_TRUE(platform::getClientRect(hWindow, &client));
    // A program that is not DPI-aware draws its client area with a pixel a unit.
    platform::Rect drawable;
    ASSERT_TRUE(platform::getDrawableRect(hWindow, &drawable));
    EXPECT_EQ(drawable.right, client.right);
    EXPECT_EQ(drawable.bottom, client.bottom);
    platform::Rect bar;
    ASSERT_TRUE(platform::getWindowRect(hStatus, &bar));
    platform::Point corner{bar.left, bar.bottom};
    ASSERT_TRUE(platform::screenToClient(hWindow, &corner));
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, client.bottom) << "the bar lies along the bottom of the client area";
    EXPECT_EQ(bar.right - bar.left, client.right);
    EXPECT_GT(bar.bottom - bar.top, 8);
    DeleteOGLWindow();
}

}  // namespace
