// What a Wayland client's windows show, read back through grim from a private sway: the class
// background on the first paint, paints asked for, and GL frames equal to the client's own
// pixels.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"
#include "testing_support/gl_test_window.h"
#include "testing_support/wait.h"
#include "tests/platform/message_log.h"
#include "tests/support/wayland/wayland_testing_support.h"

namespace {

using namespace platform;
using platform_test::logged;
using platform_test::messageLog;
namespace wl = testing_support::wayland;
using testing_support::Image;
using testing_support::Rgb;

// Puts a plain window and a GL window on the compositor and compares grabs of the screen with the
// colour asked for or the pixels drawn. shown() pumps the client's messages between lookups that
// do not wait, and returns nothing if the window never turns up, so the callers assert on it
// before grabbing. The first test also follows one invalidated rectangle through the queue to its
// single paint. The second reads its frame back before the swap and expects the screen to equal it
// exactly.
std::optional<wl::SwayWindow> shown(const char* title)
{
    std::optional<wl::SwayWindow> window;
    platform_test::pumpUntil(
        [&] { return (window = wl::findWindowByTitle(title, std::chrono::milliseconds(0))).has_value(); });
    return window;
}

TEST(PaintWaylandTest, TheClassBackgroundShowsAndAskedForPaintsArrive)
{
    ASSERT_TRUE(initialize()) << lastError();
    const Rgb colour{10, 120, 200};
    WindowClass cls;
    // The window has no painting code of its own, so the colour can only come from the class
    // background.
    cls.windowProc = defWindowProc;
    cls.background = rgb(colour.r, colour.g, colour.b);
    cls.className = "WaylandPaintTest";
    ASSERT_NE(registerClass(cls), 0);
    const WindowHandle window = createWindow(0, "WaylandPaintTest", "paint test", WS_POPUP | WS_VISIBLE, 0, 0,
                                             160, 120, 0, 0, nullptr);
    ASSERT_NE(window, 0u);
    const auto area = shown("paint test");
    ASSERT_TRUE(area);
    EXPECT_EQ(area->area.width, 160);
    EXPECT_EQ(area->area.height, 120);
    Image picture;
    EXPECT_TRUE(platform_test::pumpUntil([&] {
        picture = wl::grabArea(area->area);
        return testing_support::countPixels(picture, testing_support::near(colour, 2)) == 160L * 120;
    })) << "the background fills the window";

    // A paint asked for comes once, for the part asked.
    platform_test::drainQueue();
    // Left, top, right and bottom: an area 40 by 40.
    const Rect part{10, 20, 50, 60};
    ASSERT_TRUE(invalidateRect(window, &part, true));
    Rect update;
    ASSERT_TRUE(getUpdateRect(window, &update));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 60);
    int paints = 0;
    Message m;
    // The paint is handled here instead of being dispatched, so its rectangle can be checked;
    // running until the queue is empty lets a second one be counted.
    while (peekMessage(&m, window, 0, 0, PM_REMOVE)) {
        if (m.message == WM_PAINT) {
            ++paints;
            PaintStruct paint;
            ASSERT_NE(beginPaint(window, &paint), 0u);
            EXPECT_EQ(paint.paint.left, 10);
            EXPECT_EQ(paint.paint.top, 20);
            endPaint(window, &paint);
        }
    }
    EXPECT_EQ(paints, 1);
    EXPECT_FALSE(getUpdateRect(window, &update));
    destroyWindow(window);
    EXPECT_TRUE(testing_support::waitUntil([] { return wl::windowsWithTitle("paint test").empty(); }))
        << "a destroyed window goes from the compositor";
}

TEST(PaintWaylandTest, AGLFrameShowsAsTheClientDrewIt)
{
    testing_support::GLTestWindow gl(240, 180, "gl paint test");
    ASSERT_TRUE(gl.ok()) << gl.error();
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glBegin and the calls that go with it are not in a core profile, so the context must be a
    // compatibility one.
    EXPECT_NE(version.find("Compatibility"), std::string::npos) << version;
    const auto area = shown("gl paint test");
    ASSERT_TRUE(area);

    // A picture of several colours and edges, drawn the old way.
    glViewport(0, 0, gl.width(), gl.height());
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    glColor3f(1, 0, 0);
    glVertex2f(-0.9f, -0.9f);
    glColor3f(0, 1, 0);
    glVertex2f(0.9f, -0.7f);
    glColor3f(0, 0, 1);
    glVertex2f(0.1f, 0.9f);
    glEnd();
    glFinish();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(gl.width()) * gl.height() * 4);
    // Read before the swap, after which the back buffer's contents are undefined. Four bytes a
    // pixel fit GL's default row alignment, so the rows have no padding.
    glReadPixels(0, 0, gl.width(), gl.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Image drawn(gl.width(), gl.height());
    for (int y = 0; y < gl.height(); ++y)
        for (int x = 0; x < gl.width(); ++x) {
            // GL's rows start at the bottom, the image's at the top: with a height of 180, image
            // row 0 is GL row 179.
            const unsigned char* p =
                &pixels[(static_cast<std::size_t>(gl.height() - 1 - y) * gl.width() + x) * 4];
            drawn.setPixel(x, y, {p[0], p[1], p[2]});
        }
    gl.swap();

    Image seen;
    EXPECT_TRUE(testing_support::waitUntil([&] {
        // waitUntil is given no pumping of its own, so the window's messages are handled here
        // between grabs.
        gl.pumpMessages();
        seen = wl::grabArea(area->area);
        return testing_support::differenceCount(seen, drawn) == 0;
    })) << testing_support::differenceCount(seen, drawn)
        << " pixels differ from what the client drew";
}

}  // namespace
