// Without an X display every call fails cleanly and says which display it
// could not open. Runs without a server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/display.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

using namespace platform;

TEST(NoDisplay, EveryCallFailsAndTheErrorNamesTheDisplay)
{
    ASSERT_EQ(setenv("DISPLAY", ":4093", 1), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(initialize());
    EXPECT_FALSE(initialize());
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(lastError().find("DISPLAY=\":4093\""), std::string::npos) << lastError();
    // Said once on stderr, however often it is tried.
    EXPECT_NE(printed.find(":4093"), std::string::npos) << printed;
    EXPECT_EQ(printed.find(":4093"), printed.rfind(":4093"));

    WindowClass cls;
    cls.windowProc = defWindowProc;
    cls.className = "NoDisplayClass";
    EXPECT_NE(registerClass(cls), 0);
    EXPECT_EQ(createWindow(0, "NoDisplayClass", "t", WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr), 0u);
    EXPECT_EQ(screenWidth(), 0);
    EXPECT_FALSE(windowManagerRunning());

    // The queue itself works without a display; a blocking get with nothing
    // to wait for reports failure instead of hanging.
    EXPECT_TRUE(postMessage(0, WM_USER, 1, 2));
    Message m;
    EXPECT_EQ(getMessage(&m, 0, 0, 0), 1);
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_EQ(getMessage(&m, 0, 0, 0), -1);

    ASSERT_EQ(unsetenv("DISPLAY"), 0);
    EXPECT_FALSE(initialize());
    EXPECT_NE(lastError().find("DISPLAY is not set"), std::string::npos) << lastError();
}

}  // namespace
