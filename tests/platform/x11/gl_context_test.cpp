// Pixel-format choice and rendering through a legacy GL context.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "platform/display.h"
#include "platform/gl_context.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "testing_support/gl_test_window.h"
#include "testing_support/testing_support.h"
#include "tests/platform/message_log.h"

namespace {

using namespace platform;

// The request of an application that asks for `bits` of everything.
PixelFormatDescriptor everything(std::uint8_t bits)
{
    PixelFormatDescriptor d;
    d.dwFlags = 0x1067;
    d.cColorBits = bits;
    d.cAlphaBits = bits;
    d.cAccumBits = bits;
    d.cDepthBits = bits;
    d.cStencilBits = bits;
    d.cAuxBuffers = bits;
    d.iLayerType = 1;
    return d;
}

// Every test gets a new window, because a window keeps the first pixel format set on it.
class PixelFormatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(initialize()) << lastError();
        window_ = platform_test::createLoggingWindow("pixel formats", 64, 64);
        ASSERT_NE(window_, 0u);
        dc_ = getDC(window_);
        ASSERT_NE(dc_, 0u);
    }
    void TearDown() override
    {
        // Leaves no context current before the device context and the window are given up.
        makeCurrent(0, 0);
        releaseDC(window_, dc_);
        destroyWindow(window_);
    }
    PixelFormatDescriptor describe(int format)
    {
        PixelFormatDescriptor d;
        // The return value is the number of formats, so success is anything above 0. EXPECT is
        // used because ASSERT cannot stand in a function that returns a value.
        EXPECT_GT(describePixelFormat(dc_, format, &d), 0);
        return d;
    }
    WindowHandle window_ = 0;
    DeviceContextHandle dc_ = 0;
};

TEST_F(PixelFormatTest, TheClosestFormatHasWhatWasAskedForOrTheMostOfIt)
{
    const PixelFormatDescriptor request = everything(32);
    const int format = choosePixelFormat(dc_, &request);
    ASSERT_GT(format, 0);
    const PixelFormatDescriptor got = describe(format);
    EXPECT_NE(got.dwFlags & PFD_DOUBLEBUFFER, 0u);
    EXPECT_NE(got.dwFlags & PFD_DRAW_TO_WINDOW, 0u);
    EXPECT_NE(got.dwFlags & PFD_SUPPORT_OPENGL, 0u);
    EXPECT_EQ(got.iPixelType, PFD_TYPE_RGBA);
    // These are lower limits and not the 32 asked for, since the choice only has to come as near
    // as the server's formats allow. For accumulation any size will do.
    EXPECT_GE(got.cColorBits, 24);
    EXPECT_GE(got.cAlphaBits, 8);
    EXPECT_GE(got.cDepthBits, 24);
    EXPECT_GE(got.cStencilBits, 8);
    EXPECT_GT(got.cAccumBits, 0);

    // The opposite request, for 24 bits of colour and nothing else. Formats with more would cover
    // it too, but the closest one has no second buffer, no depth and no accumulation.
    PixelFormatDescriptor single;
    single.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    single.cColorBits = 24;
    const int singleFormat = choosePixelFormat(dc_, &single);
    ASSERT_GT(singleFormat, 0);
    const PixelFormatDescriptor plain = describe(singleFormat);
    EXPECT_EQ(plain.dwFlags & PFD_DOUBLEBUFFER, 0u);
    EXPECT_EQ(plain.cDepthBits, 0);
    EXPECT_EQ(plain.cAccumBits, 0);
}

TEST_F(PixelFormatTest, ImpossibleRequestsAndBadContextsGetNoFormat)
{
    PixelFormatDescriptor indexed = everything(8);
    // Only the pixel type differs from the usual request, so the refusal is due to colour-index
    // mode.
    indexed.iPixelType = PFD_TYPE_COLORINDEX;
    EXPECT_EQ(choosePixelFormat(dc_, &indexed), 0);
    const PixelFormatDescriptor request = everything(24);
    EXPECT_EQ(choosePixelFormat(9999, &request), 0);
    EXPECT_EQ(choosePixelFormat(dc_, nullptr), 0);
    EXPECT_EQ(describePixelFormat(9999, 1, nullptr), 0);
}

TEST_F(PixelFormatTest, AWindowTakesOneFormatAndAContextNeedsIt)
{
    const PixelFormatDescriptor request = everything(24);
    // Until the window has a format it can neither get a context nor swap buffers. Formats count
    // from 1, so setting number 0 fails as well.
    EXPECT_EQ(createGLContext(dc_), 0u);
    EXPECT_FALSE(swapBuffers(dc_));
    EXPECT_FALSE(setPixelFormat(dc_, 0, &request));
    const int format = choosePixelFormat(dc_, &request);
    ASSERT_GT(format, 0);
    EXPECT_TRUE(setPixelFormat(dc_, format, &request));
    // Setting the same format again succeeds; only a change to another one is refused.
    EXPECT_TRUE(setPixelFormat(dc_, format, &request));
    // Some valid index other than the chosen one: 2 if the choice was 1, otherwise 1.
    const int other = format == 1 ? 2 : 1;
    EXPECT_FALSE(setPixelFormat(dc_, other, &request));
    EXPECT_EQ(getPixelFormat(dc_), format);
    // Given no descriptor, the call just returns how many formats there are, so one more is the
    // first index past the end.
    EXPECT_FALSE(setPixelFormat(dc_, describePixelFormat(dc_, 0, nullptr) + 1, &request));

    const GLContextHandle context = createGLContext(dc_);
    ASSERT_NE(context, 0u);
    EXPECT_TRUE(makeCurrent(dc_, context));
    EXPECT_EQ(getCurrentContext(), context);
    // Deleting the current context also leaves none current, and from then on the handle fails for
    // both deleteGLContext and makeCurrent.
    EXPECT_TRUE(deleteGLContext(context));
    EXPECT_EQ(getCurrentContext(), 0u);
    EXPECT_FALSE(deleteGLContext(context));
    EXPECT_FALSE(makeCurrent(dc_, context));
}

TEST_F(PixelFormatTest, AContextDrawsOnlyOnWindowsOfItsFormat)
{
    const PixelFormatDescriptor request = everything(24);
    const int format = choosePixelFormat(dc_, &request);
    ASSERT_TRUE(setPixelFormat(dc_, format, &request));
    const GLContextHandle context = createGLContext(dc_);
    ASSERT_NE(context, 0u);

    const WindowHandle other = platform_test::createLoggingWindow("other format", 32, 32);
    const DeviceContextHandle otherDc = getDC(other);
    // Asks for no second buffer and no depth, so that this window gets another format than the
    // first one.
    PixelFormatDescriptor single;
    single.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    single.cColorBits = 24;
    ASSERT_TRUE(setPixelFormat(otherDc, choosePixelFormat(otherDc, &single), &single));
    EXPECT_FALSE(makeCurrent(otherDc, context));
    // The refusal just before must not have harmed the context: it still works on its own window.
    EXPECT_TRUE(makeCurrent(dc_, context));

    // Destroying the window a context draws on leaves no context current.
    releaseDC(other, otherDc);
    destroyWindow(other);
    // Destroying a window the context is not drawing on changes nothing.
    EXPECT_EQ(getCurrentContext(), context);
    destroyWindow(window_);
    EXPECT_EQ(getCurrentContext(), 0u);
    // The context outlives its window and still has to be deleted.
    EXPECT_TRUE(deleteGLContext(context));
}

TEST_F(PixelFormatTest, TheRequestOfThirtyTwoBitsOfEverythingRenders)
{
    const PixelFormatDescriptor request = everything(32);
    ASSERT_TRUE(setPixelFormat(dc_, choosePixelFormat(dc_, &request), &request));
    const GLContextHandle context = createGLContext(dc_);
    ASSERT_NE(context, 0u);
    ASSERT_TRUE(makeCurrent(dc_, context));
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    // The default clear depth is 1, so reading back 0.25 shows that this value reached the depth
    // buffer.
    glClearDepth(0.25);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    std::array<unsigned char, 4> pixel{};
    // Read before the swap, because a swap leaves the contents of the back buffer undefined.
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel[2], 255);
    EXPECT_EQ(pixel[0], 0);
    float depth = 0;
    glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    // Depth is usually stored as a whole number of steps, which may not hit 0.25 exactly; the
    // tolerance covers the rounding.
    EXPECT_NEAR(depth, 0.25f, 1e-3f);
    // Covers the calls above together: reading depth from a format without a depth buffer, for
    // one, would have left an error.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(swapBuffers(dc_));

    // And what was drawn shows on the screen.
    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    auto window = testing_support::findWindowByTitle(x.display(), "pixel formats");
    ASSERT_TRUE(window.has_value());
    EXPECT_TRUE(platform_test::pumpUntil([&] {
        // Drawn anew on each pass, since the window may not have been on the screen for an earlier
        // swap and the back buffer cannot be relied on after one.
        glClear(GL_COLOR_BUFFER_BIT);
        swapBuffers(dc_);
        const testing_support::Image image = testing_support::grabWindow(x.display(), *window);
        // The middle of the 64 x 64 window. Full and zero channels need no rounding, so the colour
        // is compared exactly.
        return !image.empty() && image.pixel(32, 32) == testing_support::Rgb{0, 0, 255};
    }));
    EXPECT_TRUE(deleteGLContext(context));
}

TEST(GLContext, ClearedColourReadsBackFromTheBackBufferAndShowsAfterTheSwap)
{
    testing_support::GLTestWindow gl(64, 48);
    ASSERT_TRUE(gl.ok()) << gl.error();
    // The helper has already made its context current, so GL calls can follow at once.
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    std::array<unsigned char, 4> pixel{};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel[0], 255);
    // Half of 255 is 127.5, which may be stored as 127 or 128, so one step either way is allowed.
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_EQ(pixel[2], 0);
    gl.swap();

    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    auto window = testing_support::findWindowByTitle(x.display(), "Lumora GL test");
    ASSERT_TRUE(window.has_value());
    const bool shown = testing_support::waitUntil([&] {
        gl.pumpMessages();
        gl.swap();
        const testing_support::Image image = testing_support::grabWindow(x.display(), *window);
        // The middle of the 64 x 48 window, with a tolerance of 2 because the green channel is
        // rounded.
        return !image.empty() && testing_support::near({255, 128, 0}, 2)(image.pixel(32, 24));
    });
    EXPECT_TRUE(shown);
}

}  // namespace
