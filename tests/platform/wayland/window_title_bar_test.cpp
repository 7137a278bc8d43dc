// A top-level window's title bar where the compositor draws none (weston, mutter), made from its
// styles as Windows makes it: none without WS_CAPTION; with one, the caption and a close button,
// the minimise button working only with WS_MINIMIZEBOX and the maximise button only for a window
// that may be resized (WS_THICKFRAME). libdecor's plugin draws a button that does nothing dimmed.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/display.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "testing_support/input_driver.h"
#include "testing_support/png_file.h"
#include "testing_support/settled_picture.h"
#include "testing_support/title_bar.h"
#include "tests/platform/message_log.h"

namespace {

using namespace platform;
namespace ts = testing_support;

constexpr ts::Rect kOutput{0, 0, 1024, 768};
constexpr ts::Rgb kBackground{200, 40, 40};
constexpr int kWidth = 320;
constexpr int kHeight = 200;
// libdecor's buttons from the bar's right end: close, maximise, minimise, each this wide.
constexpr int kButtonWidth = 32;
// A working button's glyph is at least this bright; a dimmed one's is far darker.
constexpr int kWorkingGlyph = 128;

struct StyleCase {
    const char* name;
    std::uint32_t style;
    bool bar;
    bool minimise;
    bool maximise;
};

class WindowTitleBarTest : public ::testing::TestWithParam<StyleCase> {};

// The brightest pixel of the button `fromRight` places from the bar's right end (0: close).
int brightestGlyph(const ts::Image& screen, const ts::TitleBar& bar, int fromRight)
{
    const ts::Rect button{bar.area.right() - (fromRight + 1) * kButtonWidth, bar.area.y, kButtonWidth,
                          bar.area.height};
    int brightest = 0;
    for (int y = button.y; y < button.bottom(); ++y)
        for (int x = button.x; x < button.right(); ++x)
            brightest = std::max(brightest, ts::luminance(screen.pixel(x, y)));
    return brightest;
}

TEST_P(WindowTitleBarTest, ItsBarFollowsItsStyles)
{
    const StyleCase& c = GetParam();
    const std::unique_ptr<ts::InputDriver> input = ts::makeInputDriver();
    ASSERT_TRUE(input->problem().empty()) << input->problem();
    ASSERT_TRUE(input->moveOffEveryWindow());
    const ts::Image desktop = ts::settledPicture([&] { return input->grab(kOutput); }, ts::SettleOptions{});
    ASSERT_TRUE(initialize()) << lastError();
    WindowClass cls;
    cls.windowProc = defWindowProc;
    cls.background = rgb(kBackground.r, kBackground.g, kBackground.b);
    cls.className = "WindowTitleBarTest";
    registerClass(cls);
    const WindowHandle window =
        createWindow(0, "WindowTitleBarTest", "Barra del titolo", c.style | WS_VISIBLE, CW_USEDEFAULT,
                     CW_USEDEFAULT, kWidth, kHeight, 0, 0, nullptr);
    ASSERT_NE(window, 0u);

    std::optional<ts::Rect> content;
    ASSERT_TRUE(platform_test::pumpUntil([&] {
        const std::optional<ts::Rect> before = content;
        content = ts::boundingBox(input->grab(kOutput), ts::near(kBackground));
        return content && before && *content == *before && content->width == kWidth &&
               content->height == kHeight && ts::roomForBarAbove(*input, *content);
    })) << "the window's background is not on the screen";
    ts::TitleBar bar;
    platform_test::pumpUntil([&] {
        bar = ts::settledTitleBarAbove(*input, *content, desktop);
        return true;
    });
    const ts::Image screen = input->grab(kOutput);
    if (!c.bar) {
        EXPECT_EQ(bar.area.height, 0) << ts::saveArtifact(screen, std::string("title-bar-") + c.name);
    } else {
        EXPECT_GE(bar.area.height, 16) << ts::saveArtifact(screen, std::string("title-bar-") + c.name);
        EXPECT_GE(bar.captionPixels, 20);
        EXPECT_GE(brightestGlyph(screen, bar, 0), kWorkingGlyph) << "close";
        EXPECT_EQ(brightestGlyph(screen, bar, 1) >= kWorkingGlyph, c.maximise) << "maximise";
        EXPECT_EQ(brightestGlyph(screen, bar, 2) >= kWorkingGlyph, c.minimise) << "minimise";
    }
    EXPECT_TRUE(destroyWindow(window));
}

// A captionless window covering the output is full screen: it covers the whole output, with no
// title bar anywhere (the pointer's corner left out).
TEST(FullScreenTitleBarTest, AFullScreenWindowCoversTheOutputWithoutABar)
{
    const std::unique_ptr<ts::InputDriver> input = ts::makeInputDriver();
    ASSERT_TRUE(input->problem().empty()) << input->problem();
    ASSERT_TRUE(input->moveOffEveryWindow());
    ASSERT_TRUE(initialize()) << lastError();
    WindowClass cls;
    cls.windowProc = defWindowProc;
    cls.background = rgb(kBackground.r, kBackground.g, kBackground.b);
    cls.className = "FullScreenTitleBarTest";
    registerClass(cls);
    const WindowHandle window =
        createWindow(0, "FullScreenTitleBarTest", "Schermo intero", WS_POPUP | WS_VISIBLE, 0, 0,
                     kOutput.width, kOutput.height, 0, 0, nullptr);
    ASSERT_NE(window, 0u);
    const ts::Point pointer = input->offEveryWindow();
    constexpr int kPointerSide = 64;
    const long pointerCorner = static_cast<long>(kPointerSide) * kPointerSide;
    ts::Image screen;
    EXPECT_TRUE(platform_test::pumpUntil([&] {
        screen = input->grab(kOutput);
        return ts::countPixels(screen, ts::near(kBackground)) >=
               static_cast<long>(kOutput.width) * kOutput.height - pointerCorner;
    })) << ts::saveArtifact(screen, "full-screen-title-bar");
    EXPECT_EQ(ts::countPixels(screen, ts::Rect{0, 0, kOutput.width, pointer.y - kPointerSide + 1},
                              ts::notNear(kBackground)),
              0);
    EXPECT_TRUE(destroyWindow(window));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, WindowTitleBarTest,
    ::testing::Values(StyleCase{"captionless", WS_POPUP, false, false, false},
                      StyleCase{"fixed", WS_CAPTION | WS_SYSMENU, true, false, false},
                      StyleCase{"fixed_minimisable", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, true, true,
                                false},
                      StyleCase{"sizable", WS_OVERLAPPEDWINDOW, true, true, true}),
    [](const ::testing::TestParamInfo<StyleCase>& param) { return std::string(param.param.name); });

}  // namespace
