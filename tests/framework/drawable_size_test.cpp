// The viewport's size in the drawable's pixels: Width x Height units at the ratio of the main
// window's drawable to its client rectangle, exact in integers, rounded to the nearest pixel,
// a size past 32 bits a run-time error; and that ratio as the window system gives it, on the
// display-free backend at whole and fractional scales.
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/Lumora.h"
#include "framework/gl/LumoraWindowSize.h"
#include "platform/null/null_backend.h"
#include "platform/window.h"

namespace {

lumora::DrawableScale given;

void useScale(const lumora::DrawableScale& scale)
{
    given = scale;
    lumora::setDrawableScaleSource([] { return given; });
}

TEST(DrawableSizeTest, WidthAndHeightAreTakenAtTheDrawablesRatioToTheClient)
{
    const struct {
        const char* what;
        std::int32_t width;
        std::int32_t height;
        lumora::DrawableScale scale;
        std::int32_t pixelsWide;
        std::int32_t pixelsHigh;
    } cases[] = {
        {"scale 2", 800, 600, {800, 600, 1600, 1200}, 1600, 1200},
        {"scale 1.5", 800, 600, {800, 600, 1200, 900}, 1200, 900},
        {"odd sizes at 1.5: the drawable exactly", 801, 601, {801, 601, 1202, 902}, 1202, 902},
        {"another size than the client's, rounded", 1024, 768, {801, 601, 1202, 902}, 1537, 1153},
        {"one pixel a unit", 801, 601, {801, 601, 801, 601}, 801, 601},
        {"an empty window: a unit a pixel", 800, 600, {0, 0, 0, 0}, 800, 600},
        {"a negative height keeps its sign", 800, -601, {800, 600, 1200, 900}, 1200, -902},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Width = c.width;
        Height = c.height;
        useScale(c.scale);
        const lumora::DrawableSize size = lumora::drawableSize();
        EXPECT_EQ(size.width, c.pixelsWide);
        EXPECT_EQ(size.height, c.pixelsHigh);
    }
    lumora::setDrawableScaleSource(nullptr);
}

TEST(DrawableSizeTest, TheLargestSizeThatFitsIsKept)
{
    Width = 1431655764;
    Height = 1;
    useScale({2, 2, 3, 3});
    EXPECT_EQ(lumora::drawableSize().width, 2147483646);
    lumora::setDrawableScaleSource(nullptr);
}

TEST(DrawableSizeDeathTest, ASizePast32BitsEndsWithARunTimeError)
{
    const struct {
        std::int32_t width;
        lumora::DrawableScale scale;
    } cases[] = {
        {1 << 30, {1, 1, 2, 2}},
        // 2147483647.5, rounded up.
        {1431655765, {2, 2, 3, 3}},
        {-1431655766, {2, 2, 3, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                Width = c.width;
                Height = 600;
                useScale(c.scale);
                lumora::drawableSize();
            },
            ::testing::ExitedWithCode(215), "Runtime error 215")
            << c.width;
    }
}

// The main window's ratio as the window system gives it: at 1.5 the viewport is the drawable's
// 1202 x 902 pixels for 801 x 601 units, and it follows the scale from one frame to the next.
TEST(DrawableSizeTest, TheMainWindowsViewportCoversItsDrawableAtEveryScale)
{
    platform::null::install();
    platform::null::setWindowScale(180);
    OGLWindowSetting(ARROW, "", GENERIC, "");
    ASSERT_TRUE(CreateOGLWindow("Lumora at a fractional scale", 801, 601, 32, false));
    const struct {
        int scale;
        std::int32_t pixelsWide;
        std::int32_t pixelsHigh;
    } cases[] = {{180, 1202, 902}, {240, 1602, 1202}, {150, 1001, 751}, {120, 801, 601}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        platform::null::setWindowScale(c.scale);
        platform::Rect drawable;
        ASSERT_TRUE(platform::getDrawableRect(hWindow, &drawable));
        const lumora::DrawableSize size = lumora::drawableSize();
        EXPECT_EQ(size.width, c.pixelsWide);
        EXPECT_EQ(size.height, c.pixelsHigh);
        EXPECT_EQ(size.width, drawable.right);
        EXPECT_EQ(size.height, drawable.bottom);
    }
    DeleteOGLWindow();
}

}  // namespace
