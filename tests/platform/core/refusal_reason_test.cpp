// The core's own refusals say why through lastError(), as the backends' do, so the reason a
// caller shows is always the last refused call's and never one left from an earlier call.
#include <gtest/gtest.h>

#include <string>

#include "platform/display.h"
#include "platform/gl_context.h"
#include "platform/null/null_backend.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "tests/platform/message_log.h"

namespace {

using namespace platform;

// No window is made up front, because most refusals here are about something that does not exist.
// Each test makes a refused call and then looks for its reason in lastError().
class RefusalReasonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        null::install();
        null::reset();
        ASSERT_TRUE(initialize());
    }

    // A procedure for the classes registered here: the logging class's.
    static WindowProc aProcedure()
    {
        // The procedure is read out of the logging class's registration, since a class without one
        // is refused.
        WindowClass logging;
        getClassInfo(platform_test::loggingClass(), &logging);
        return logging.windowProc;
    }
    // Looks for a part of the reason, so the words around it are free to change while the name or
    // number in it is pinned.
    static bool saysThat(const std::string& part) { return lastError().find(part) != std::string::npos; }
};

TEST_F(RefusalReasonTest, ClassRefusalsNameTheClass)
{
    // The window procedure is left unset here, and that alone is what the first registration is
    // refused for.
    WindowClass cls;
    cls.className = "ReasonClass";
    EXPECT_EQ(registerClass(cls), 0);
    EXPECT_TRUE(saysThat("\"ReasonClass\" has no window procedure")) << lastError();

    cls.windowProc = aProcedure();
    ASSERT_NE(registerClass(cls), 0);
    // Class names are compared without regard to case, so this is the same class again. The reason
    // quotes the name as this call spelled it.
    cls.className = "REASONCLASS";
    EXPECT_EQ(registerClass(cls), 0);
    EXPECT_TRUE(saysThat("\"REASONCLASS\" is already registered")) << lastError();

    EXPECT_EQ(createWindow(0, "NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr), 0u);
    EXPECT_TRUE(saysThat("no window class \"NoSuchClass\" is registered")) << lastError();

    const WindowHandle window = createWindow(0, "ReasonClass", "", WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr);
    ASSERT_NE(window, 0u);
    // The class is found despite the other spelling, and the reason then quotes the registered
    // name. Once the class is gone, as below, there is just the caller's spelling left to quote.
    EXPECT_FALSE(unregisterClass("reasonclass"));
    EXPECT_TRUE(saysThat("\"ReasonClass\" still has windows")) << lastError();
    destroyWindow(window);
    EXPECT_TRUE(unregisterClass("reasonclass"));
    EXPECT_FALSE(unregisterClass("reasonclass"));
    EXPECT_TRUE(saysThat("no window class \"reasonclass\" is registered")) << lastError();
}

TEST_F(RefusalReasonTest, EachRefusalReplacesTheReasonBefore)
{
    EXPECT_EQ(createWindow(0, "Absent", "", WS_POPUP, 0, 0, 10, 10, 0, 0, nullptr), 0u);
    ASSERT_TRUE(saysThat("\"Absent\"")) << lastError();

    WindowClass cls;
    cls.className = "ReasonParent";
    cls.windowProc = aProcedure();
    ASSERT_NE(registerClass(cls), 0);
    // The class is valid here, so the missing parent is the one thing to refuse. The old reason
    // about the absent class must be gone from the text, not merely added to.
    EXPECT_EQ(createWindow(0, "ReasonParent", "", WS_CHILD, 0, 0, 10, 10, 4242, 0, nullptr), 0u);
    EXPECT_TRUE(saysThat("the parent window 4242 does not exist")) << lastError();
    EXPECT_FALSE(saysThat("Absent")) << lastError();
    unregisterClass("ReasonParent");
}

TEST_F(RefusalReasonTest, ABadWindowHandleIsNamed)
{
    // Each call uses a different number, so a reason left over from the call before could not pass
    // the next check.
    EXPECT_FALSE(showWindow(4343, SW_SHOW));
    EXPECT_TRUE(saysThat("the window 4343 does not exist")) << lastError();
    EXPECT_FALSE(destroyWindow(4344));
    EXPECT_TRUE(saysThat("the window 4344 does not exist")) << lastError();
    EXPECT_EQ(getDC(4345), 0u);
    EXPECT_TRUE(saysThat("the window 4345 does not exist")) << lastError();

    // A child whose native window another program destroyed stays a record until its parent goes.
    const WindowHandle parent = platform_test::createLoggingWindow("parent", 40, 30);
    const WindowHandle child = createWindow(0, platform_test::loggingClass(), "", WS_CHILD | WS_VISIBLE, 0, 0,
                                            10, 10, parent, 1, nullptr);
    ASSERT_NE(child, 0u);
    // The program learns of the outside destruction when it pumps. The child's handle stays valid
    // after that, but there is no native window left to move, so the refusal differs from that for
    // an unknown handle.
    null::injectDestroy(child);
    platform_test::pumpPending();
    ASSERT_TRUE(isWindow(child));
    EXPECT_FALSE(moveWindow(child, 0, 0, 5, 5, false));
    EXPECT_TRUE(saysThat("the window " + std::to_string(child) + " was destroyed by another program"))
        << lastError();
    destroyWindow(parent);
}

TEST_F(RefusalReasonTest, GlRefusalsSayWhatIsMissing)
{
    const WindowHandle window = platform_test::createLoggingWindow("gl reasons", 40, 30);
    ASSERT_NE(window, 0u);
    const DeviceContextHandle dc = getDC(window);
    ASSERT_NE(dc, 0u);
    PixelFormatDescriptor request;
    // The format number must be one that cannot be used on a window. The window still has no pixel
    // format afterwards, which is what makes createGLContext() fail below.
    EXPECT_FALSE(setPixelFormat(dc, 99, &request));
    EXPECT_TRUE(saysThat("the pixel format 99 cannot draw on a window")) << lastError();
    // This refusal and the next follow from the first, and the reason must go on naming format 99,
    // the cause a caller can act on.
    EXPECT_FALSE(setPixelFormat(dc, 0, &request));
    EXPECT_EQ(createGLContext(dc), 0u);
    EXPECT_TRUE(saysThat("the pixel format 99"))
        << "what failed first is not hidden by what followed from it";

    const int format = choosePixelFormat(dc, &request);
    ASSERT_TRUE(setPixelFormat(dc, format, &request));
    const GLContextHandle context = createGLContext(dc);
    ASSERT_NE(context, 0u);
    // Adding 100 to the one live handle gives a number that belongs to no context.
    EXPECT_FALSE(makeCurrent(dc, context + 100));
    EXPECT_TRUE(saysThat("there is no GL context " + std::to_string(context + 100))) << lastError();
    EXPECT_TRUE(deleteGLContext(context));
    EXPECT_FALSE(deleteGLContext(context));
    EXPECT_TRUE(saysThat("there is no GL context " + std::to_string(context))) << lastError();

    // With the context released and its window destroyed, the handle number is kept only to show
    // that swapBuffers() refuses it and names it.
    releaseDC(window, dc);
    destroyWindow(window);
    EXPECT_FALSE(swapBuffers(dc));
    EXPECT_TRUE(saysThat("the device context " + std::to_string(dc) + " belongs to no live window"))
        << lastError();
}

}  // namespace
