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
#include "tests/support/gl_test_window.h"
#include "tests/support/testing_support.h"

namespace {

using namespace platform;

// Checks the same colour twice: in the back buffer through GL, and on the screen through a
// separate X connection.
TEST(GLContext, ClearedColourReadsBackFromTheBackBufferAndShowsAfterTheSwap)
{
    testing_support::GLTestWindow gl(64, 48);
    ASSERT_TRUE(gl.ok()) << gl.error();
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    std::array<unsigned char, 4> pixel{};
    // Read before the swap, because a swap may leave the back buffer's contents undefined.
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel[0], 255);
    // 0.5 * 255 is 127.5, which may be stored as 127 or 128; the tolerance accepts both.
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_EQ(pixel[2], 0);
    gl.swap();

    testing_support::XConnection x;
    ASSERT_TRUE(x.ok());
    auto window = testing_support::findWindowByTitle(x.display(), "Lumora GL test");
    ASSERT_TRUE(window.has_value());
    // The picture reaches the screen some time after the swap, so the window is grabbed again
    // until its centre, (32, 24), shows the colour or the wait ends.
    const bool shown = testing_support::waitUntil([&] {
        gl.pumpMessages();
        gl.swap();
        const testing_support::Image image = testing_support::grabWindow(x.display(), *window);
        return !image.empty() && testing_support::near({255, 128, 0}, 2)(image.pixel(32, 24));
    });
    EXPECT_TRUE(shown);
}

}  // namespace
