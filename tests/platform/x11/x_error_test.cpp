// X protocol errors are trapped or reported without ending the program; a lost
// connection ends it with a message instead of a hang.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/display.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/x11/x11_platform.h"

namespace {

using namespace platform;

TEST(XErrors, ATrapRecordsTheErrorOfAFailingRequest)
{
    ASSERT_TRUE(initialize()) << lastError();
    Display* display = x11::displayState()->display;
    x11::ErrorTrap trap;
    EXPECT_FALSE(trap.failed());
    // A window of a parent that does not exist.
    XCreateSimpleWindow(display, 0x7FFFFFF, 0, 0, 10, 10, 0, 0, 0);
    EXPECT_TRUE(trap.failed());
    EXPECT_EQ(trap.errorCode(), BadWindow);
    EXPECT_FALSE(trap.errorText().empty());
}

TEST(XErrors, NestedTrapsKeepTheirOwnErrors)
{
    ASSERT_TRUE(initialize()) << lastError();
    Display* display = x11::displayState()->display;
    x11::ErrorTrap outer;
    {
        x11::ErrorTrap inner;
        XDestroyWindow(display, 0x7FFFFFF);
        EXPECT_TRUE(inner.failed());
    }
    EXPECT_FALSE(outer.failed());
}

TEST(XErrors, AnErrorOutsideATrapIsReportedAndTheProgramGoesOn)
{
    ASSERT_TRUE(initialize()) << lastError();
    Display* display = x11::displayState()->display;
    testing::internal::CaptureStderr();
    XDestroyWindow(display, 0x7FFFFFF);
    XSync(display, False);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("X error"), std::string::npos) << printed;
    Message m;
    EXPECT_FALSE(peekMessage(&m, 0, 0, 0, PM_NOREMOVE));
}

TEST(XErrors, ATrapTakesOnlyTheErrorsOfItsOwnConnection)
{
    ASSERT_TRUE(initialize()) << lastError();
    Display* platformDisplay = x11::displayState()->display;
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    {
        x11::ErrorTrap platformTrap;
        x11::ErrorTrap otherTrap(other);
        XDestroyWindow(platformDisplay, 0x7FFFFFF);
        EXPECT_FALSE(otherTrap.failed()) << "the innermost trap is of another connection";
        EXPECT_TRUE(platformTrap.failed());
        EXPECT_EQ(platformTrap.errorCode(), BadWindow);
        XDestroyWindow(other, 0x7FFFFFF);
        XDestroyWindow(other, 0x7FFFFFE);
        EXPECT_TRUE(otherTrap.failed());
        EXPECT_EQ(otherTrap.errorCount(), 2);
        EXPECT_EQ(platformTrap.errorCount(), 1);
    }
    // Outside every trap the other connection's errors are reported, not fatal (a kind of
    // error no other test makes, since each kind is said once).
    testing::internal::CaptureStderr();
    XUnmapWindow(other, 0x7FFFFFF);
    XSync(other, False);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("X error"), std::string::npos) << printed;
    XCloseDisplay(other);
}

TEST(XErrors, AnErrorRepeatedOutsideATrapIsSaidOnceAndThenOnlyCounted)
{
    ASSERT_TRUE(initialize()) << lastError();
    Display* display = x11::displayState()->display;
    // A kind of error no other test makes: BadWindow of XMapWindow.
    testing::internal::CaptureStderr();
    for (int i = 0; i < 120; ++i) XMapWindow(display, 0x7FFFFF0);
    XSync(display, False);
    const std::string printed = testing::internal::GetCapturedStderr();
    int lines = 0;
    for (char c : printed) lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 3) << printed;  // the first, the 10th and the 100th
    EXPECT_NE(printed.find("100 times so far"), std::string::npos) << printed;
}

TEST(XErrors, ACallTheServerRefusesKeepsTheServersReasonInLastError)
{
    ASSERT_TRUE(initialize()) << lastError();
    WindowClass cls;
    cls.windowProc = defWindowProc;
    cls.className = "XErrorTestClass";
    ASSERT_NE(registerClass(cls), 0);
    const WindowHandle parent =
        createWindow(0, "XErrorTestClass", "parent", WS_POPUP, 0, 0, 50, 50, 0, 0, nullptr);
    ASSERT_NE(parent, 0u);
    // Another client destroys the parent; before the program hears of it, a child is asked for.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, x11::nativeWindow(parent));
    XSync(other, False);
    XCloseDisplay(other);
    EXPECT_EQ(createWindow(0, "XErrorTestClass", "", WS_CHILD, 0, 0, 10, 10, parent, 1, nullptr), 0u);
    EXPECT_NE(lastError().find("cannot create an X window: BadWindow"), std::string::npos) << lastError();
    Message m;
    while (peekMessage(&m, 0, 0, 0, PM_REMOVE)) dispatchMessage(&m);
    EXPECT_FALSE(isWindow(parent)) << "the destroyed parent ends as a destroyed window";
}

TEST(XErrorsDeathTest, ALostConnectionEndsTheProgramWithAMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            initialize();
            close(ConnectionNumber(x11::displayState()->display));
            Message m;
            getMessage(&m, 0, 0, 0);
        },
        testing::ExitedWithCode(1), "lost the connection to the X display");
}

}  // namespace
