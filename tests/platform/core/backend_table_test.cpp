// The table under the core: a backend may leave the optional slots empty and the core copes;
// one that leaves a required slot empty is refused at once, naming the slot, instead of
// crashing at the first call that needs it; and the core chooses among the pixel formats a
// backend lists, once for every backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/gl_context.h"
#include "platform/null/null_backend.h"
#include "platform/paint.h"
#include "tests/platform/message_log.h"

namespace {

using platform::core::Backend;

TEST(BackendTableTest, OptionalSlotsMayStayEmpty)
{
    static Backend sparse = platform::core::nullBackend();
    sparse.windowManagerRunning = nullptr;
    sparse.builtInCursor = nullptr;
    sparse.declaredIconFile = nullptr;
    platform::core::useBackend(sparse);
    setenv("XCURSOR_PATH", "/nonexistent", 1);
    EXPECT_FALSE(platform::windowManagerRunning());
    EXPECT_EQ(platform::loadIconFromFile("absent.ico"), 0u);
    EXPECT_NE(platform::loadSystemCursor(platform::IDC_WAIT), 0u) << "a drawn arrow without a theme";
    unsetenv("XCURSOR_PATH");
    platform::null::install();
}

platform::PixelFormatDescriptor rgba(int depthBits, bool doubleBuffered)
{
    platform::PixelFormatDescriptor d;
    d.dwFlags = platform::PFD_DRAW_TO_WINDOW | platform::PFD_SUPPORT_OPENGL |
                (doubleBuffered ? platform::PFD_DOUBLEBUFFER : 0u);
    d.iPixelType = platform::PFD_TYPE_RGBA;
    d.cColorBits = 24;
    d.cRedBits = d.cGreenBits = d.cBlueBits = 8;
    d.cDepthBits = static_cast<std::uint8_t>(depthBits);
    return d;
}

std::vector<platform::core::OfferedPixelFormat> gOffered;

TEST(BackendTableTest, TheCoreChoosesAmongThePixelFormatsTheBackendLists)
{
    static Backend offering = platform::core::nullBackend();
    offering.pixelFormats = []() -> const std::vector<platform::core::OfferedPixelFormat>& {
        return gOffered;
    };
    offering.noPixelFormatReason = [] { return std::string("the driver draws on no window"); };
    platform::core::useBackend(offering);
    platform::null::reset();
    ASSERT_TRUE(platform::initialize());
    const platform::WindowHandle window = platform_test::createLoggingWindow("formats", 64, 48);
    ASSERT_NE(window, 0u);
    const platform::DeviceContextHandle dc = platform::getDC(window);

    gOffered = {
        {rgba(0, true), 0, false, true},    // no depth buffer
        {rgba(24, true), 0, false, false},  // another visual's: cannot draw on the window
        {rgba(24, true), 0, true, true},    // slow
        {rgba(24, false), 0, false, true},  // single-buffered
        {rgba(24, true), 4, false, true},   // multisampled
        {rgba(24, true), 0, false, true},   // as asked
    };
    const platform::PixelFormatDescriptor request = rgba(24, true);
    EXPECT_EQ(platform::choosePixelFormat(dc, &request), 6);
    platform::PixelFormatDescriptor described;
    EXPECT_EQ(platform::describePixelFormat(dc, 3, &described), 6);
    EXPECT_EQ(described.cDepthBits, 24);
    EXPECT_FALSE(platform::setPixelFormat(dc, 2, &request)) << "a format that cannot draw on the window";
    EXPECT_FALSE(platform::setPixelFormat(dc, 7, &request)) << "beyond the list";

    gOffered = {{rgba(24, true), 0, false, false}};
    EXPECT_EQ(platform::choosePixelFormat(dc, &request), 0);
    EXPECT_EQ(platform::lastError(), "the driver draws on no window");
    platform::destroyWindow(window);
    platform::null::install();
}

TEST(BackendTableDeathTest, AnEmptyRequiredSlotIsNamed)
{
    static Backend broken = platform::core::nullBackend();
    broken.swapBuffers = nullptr;
    EXPECT_DEATH(platform::core::useBackend(broken),
                 "the null backend leaves its required slot swapBuffers empty");
}

}  // namespace
