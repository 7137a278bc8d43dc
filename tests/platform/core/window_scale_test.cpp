// Windows shown at an output's scale, whole or fractional (in 120ths, as Wayland's
// wp_fractional_scale_v1 gives it): the GL drawable is the client size at that scale, rounded to
// whole pixels, and a picture of pixels (the status bar's) is painted at the whole scale at or
// above it. On the display-free backend, whose windows take the scale a test sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/core/window_scale.h"
#include "platform/display.h"
#include "platform/null/null_backend.h"
#include "platform/status_bar.h"
#include "platform/window.h"
#include "tests/platform/message_log.h"

namespace {

using namespace platform;

// The scale arithmetic is checked first by itself, on tables of lengths and scales in 120ths, then
// through real windows of the null backend. There a scale is set, a window and a status bar are
// created under it, and the client, the drawable and the bar's painted picture are compared. The
// two roundings differ: lengths go to the nearest pixel, pictures up to the next whole scale.
TEST(WindowScaleTest, ALengthAtAScaleIsRoundedToTheNearestPixelHalvesAwayFromZero)
{
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    // The pixels are units * scale / 120: 801 at 180 is 1201.5 and gives 1202, 3 at 150 is 3.75
    // and gives 4, 5 at 150 is 6.25 and gives 6, and -3 at 180 is -4.5 and gives -5. Doubling the
    // largest or smallest 32-bit value stays at that limit instead of wrapping.
    const struct {
        std::int32_t units;
        int scale;
        std::int32_t pixels;
    } cases[] = {
        {801, 120, 801},
        {800, 180, 1200},
        {801, 180, 1202},
        {601, 180, 902},
        {1, 180, 2},
        {801, 240, 1602},
        {3, 150, 4},
        {5, 150, 6},
        {7, 144, 8},
        {0, 180, 0},
        {-3, 180, -5},
        {kLargest, 120, kLargest},
        {kLargest, 240, kLargest},
        {-kLargest - 1, 240, -kLargest - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::scaledLength(c.units, c.scale), c.pixels) << c.units << " units at " << c.scale;
}

TEST(WindowScaleTest, APictureTakesTheWholeScaleAtOrAboveTheWindows)
{
    // The scale divided by 120 and rounded up: 121 already needs 2 and 241 needs 3, while 60,
    // below one, still gives 1.
    const struct {
        int scale;
        int picture;
    } cases[] = {{60, 1}, {120, 1}, {121, 2}, {180, 2}, {240, 2}, {241, 3}, {480, 4}};
    for (const auto& c : cases) EXPECT_EQ(core::pictureScaleOf(c.scale), c.picture) << c.scale;
}

class WindowAtAScaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        null::install();
        null::reset();
        ASSERT_TRUE(initialize());
    }
    // Leaves a reset backend behind, also when an ASSERT ended the test early.
    void TearDown() override { null::reset(); }
};

TEST_F(WindowAtAScaleTest, TheDrawableIsTheClientAtTheScaleAndTheBarAtTheWholeScaleAboveIt)
{
    const struct {
        int scale;
        std::int32_t width;
        std::int32_t height;
        std::int32_t drawableWidth;
        std::int32_t drawableHeight;
        int barScale;
    } cases[] = {
        {120, 801, 601, 801, 601, 1},  {180, 800, 600, 1200, 900, 2},  {180, 801, 601, 1202, 902, 2},
        {150, 801, 601, 1001, 751, 2}, {240, 801, 601, 1602, 1202, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // Set before the window is created, so that the window and its bar start at this scale.
        null::setWindowScale(c.scale);
        const WindowHandle window = platform_test::createLoggingWindow("scaled window", c.width, c.height);
        ASSERT_NE(window, 0u);
        Rect client;
        Rect drawable;
        ASSERT_TRUE(getClientRect(window, &client));
        ASSERT_TRUE(getDrawableRect(window, &drawable));
        // A client rectangle starts at 0,0, so its right edge is its width.
        EXPECT_EQ(client.right, c.width) << "the client keeps the desktop's units";
        EXPECT_EQ(drawable.right, c.drawableWidth);
        EXPECT_EQ(drawable.bottom, c.drawableHeight);

        const WindowHandle bar = createStatusWindow(WS_CHILD | WS_VISIBLE, "Percorso file", window, 3);
        ASSERT_NE(bar, 0u);
        // Pending messages are run first, so that the bar has been painted when its record is
        // read.
        platform_test::pumpPending();
        Rect barRect;
        ASSERT_TRUE(getClientRect(bar, &barRect));
        const null::WindowRecord* shown = null::windowRecord(bar);
        ASSERT_NE(shown, nullptr);
        // Measured against the bar's own client size, since its height is chosen by the bar and
        // not by this test.
        EXPECT_EQ(shown->statusBar.width(), barRect.right * c.barScale);
        EXPECT_EQ(shown->statusBar.height(), barRect.bottom * c.barScale);
        // Destroying the parent takes the bar with it; the pump then clears what is left before
        // the next scale.
        destroyWindow(window);
        platform_test::pumpPending();
    }
}

}  // namespace
