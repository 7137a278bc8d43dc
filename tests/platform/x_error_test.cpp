// X protocol errors are trapped or reported without ending the program; a lost
// connection ends it with a message instead of a hang.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/display.h"
#include "platform/message_queue.h"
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
    // Xlib only buffers the request above and the test never syncs, so the error can show here
    // only if failed() itself waits for the server's reply.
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
    // The inner trap has ended by now, and the BadWindow it took must not have passed to the outer
    // one.
    EXPECT_FALSE(outer.failed());
}

TEST(XErrors, AnErrorOutsideATrapIsReportedAndTheProgramGoesOn)
{
    ASSERT_TRUE(initialize()) << lastError();
    Display* display = x11::displayState()->display;
    testing::internal::CaptureStderr();
    XDestroyWindow(display, 0x7FFFFFF);
    // Sends the buffered request and waits for its error, so the report is printed before the
    // capture ends.
    XSync(display, False);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("X error"), std::string::npos) << printed;
    Message m;
    EXPECT_FALSE(peekMessage(&m, 0, 0, 0, PM_NOREMOVE));
}

TEST(XErrorsDeathTest, ALostConnectionEndsTheProgramWithAMessage)
{
    // This style runs the test binary again for the death test, so the child opens its own
    // connection instead of sharing the parent's socket.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Closing the socket behind Xlib's back makes the next read or write in getMessage fail.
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
