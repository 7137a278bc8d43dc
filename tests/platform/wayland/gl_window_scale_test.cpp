// A GL window on an output of any scale (scripts/with-compositor kwin --scale 1.5): its drawable
// is its client size at the output's scale (802 x 602 units at 1.5: 1203 x 903, odd lengths that
// no whole buffer scale gives), and the compositor shows those pixels as they are: a pattern of
// single pixels drawn over the whole drawable is on the screen pixel for pixel, where a frame
// drawn at another size and enlarged or reduced to the window's would blur it. (A size whose
// scaled length is not whole, 801 at 1.5, is rounded, and the compositor then resamples: the
// display-free tests check that rounding.)
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display.h"
#include "platform/gl_context.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "testing_support/input_driver.h"
#include "testing_support/png_file.h"
#include "testing_support/title_bar.h"
#include "testing_support/wayland/compositor_output.h"
#include "tests/platform/message_log.h"

namespace {

using namespace platform;
namespace ts = testing_support;

constexpr int kWidth = 802;
constexpr int kHeight = 602;

// No two neighbours alike, across or down, and no row or column like the next.
ts::Rgb patternAt(int x, int y)
{
    return ts::Rgb{static_cast<std::uint8_t>((x * 37 + y * 11) & 0xFF),
                   static_cast<std::uint8_t>(((x & 1) ? 200 : 40) + (y % 7)),
                   static_cast<std::uint8_t>(((y & 1) ? 220 : 30) + (x % 5))};
}

TEST(GlWindowScaleTest, AnOddSizedWindowShowsItsDrawablesPixelsAsTheyAre)
{
    const double scale = ts::compositorScale();
    const std::unique_ptr<ts::InputDriver> input = ts::makeInputDriver();
    ASSERT_TRUE(input->problem().empty()) << input->problem();
    ASSERT_TRUE(input->moveOffEveryWindow());
    ASSERT_TRUE(initialize()) << lastError();
    const WindowHandle window =
        platform_test::createLoggingWindow("GL at the output's scale", kWidth, kHeight);
    ASSERT_NE(window, 0u);
    const DeviceContextHandle dc = getDC(window);
    PixelFormatDescriptor request;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.cColorBits = 24;
    const int format = choosePixelFormat(dc, &request);
    ASSERT_TRUE(setPixelFormat(dc, format, &request)) << lastError();
    const GLContextHandle context = createGLContext(dc);
    ASSERT_TRUE(makeCurrent(dc, context)) << lastError();

    const int wide = static_cast<int>(std::lround(kWidth * scale));
    const int high = static_cast<int>(std::lround(kHeight * scale));
    ts::Image expected(wide, high);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(wide) * high * 3);
    for (int y = 0; y < high; ++y) {
        for (int x = 0; x < wide; ++x) {
            const ts::Rgb colour = patternAt(x, y);
            expected.setPixel(x, y, colour);
            // GL's rows go up from the bottom.
            std::uint8_t* pixel = &rows[(static_cast<std::size_t>(high - 1 - y) * wide + x) * 3];
            pixel[0] = colour.r;
            pixel[1] = colour.g;
            pixel[2] = colour.b;
        }
    }

    // The drawable follows the compositor's preferred scale from one frame to the next: each
    // frame covers the drawable as it is then.
    Rect drawable;
    const auto drawFrame = [&] {
        ASSERT_TRUE(getDrawableRect(window, &drawable));
        glViewport(0, 0, drawable.right, drawable.bottom);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The identity matrices put the viewport's corner at (-1, -1).
        glRasterPos2f(-1.0f, -1.0f);
        if (drawable.right == wide && drawable.bottom == high)
            glDrawPixels(wide, high, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
        swapBuffers(dc);
    };
    ts::Image screen;
    std::optional<ts::Point> found;
    const bool shown = platform_test::pumpUntil([&] {
        drawFrame();
        screen = input->grab({0, 0, 4096, 4096});
        found = ts::findPicture(screen, expected);
        return found.has_value();
    });
    EXPECT_EQ(drawable.right, wide) << "the drawable is the client size at the scale, rounded";
    EXPECT_EQ(drawable.bottom, high);
    Rect client;
    ASSERT_TRUE(getClientRect(window, &client));
    EXPECT_EQ(client.right, kWidth) << "the client keeps the desktop's units";
    EXPECT_EQ(client.bottom, kHeight);
    EXPECT_TRUE(shown) << "the window's pixels are not on the screen as drawn: "
                       << ts::saveArtifact(screen, "gl-window-scale-screen") << " "
                       << ts::saveArtifact(expected, "gl-window-scale-drawn");
    makeCurrent(0, 0);
    deleteGLContext(context);
    releaseDC(window, dc);
    destroyWindow(window);
}

}  // namespace
