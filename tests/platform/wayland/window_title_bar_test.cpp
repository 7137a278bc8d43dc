// A top-level window's title bar where the compositor draws none (weston, mutter), made from its
// styles as Windows makes it: none without WS_CAPTION; with one, the caption and a close button,
// the minimise button working only with WS_MINIMIZEBOX and the maximise button only for a window
// that may be resized (WS_THICKFRAME). libdecor's plugin draws a button that does nothing dimmed.
// Dragging the window's lower right corner resizes it only when it has that sizing border.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/display.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "testing_support/input_driver.h"
#include "testing_support/png_file.h"
#include "testing_support/settled_picture.h"
#include "testing_support/title_bar.h"
#include "testing_support/wayland/compositor_output.h"
#include "tests/platform/message_log.h"

namespace {

using namespace platform;
namespace ts = testing_support;

constexpr ts::Rgb kBackground{200, 40, 40};
constexpr int kWidth = 320;
constexpr int kHeight = 200;
// libdecor's buttons from the bar's right end: close, maximise, minimise, each this wide.
constexpr int kButtonWidth = 32;
// A working button's glyph is at least this bright; a dimmed one's is far darker.
constexpr int kWorkingGlyph = 128;

// How far past the client area's corner the pointer takes hold of libdecor's resizing border, and
// how far it then drags it.
constexpr int kCornerGap = 4;
constexpr ts::Point kDrag{60, 40};

struct StyleCase {
    const char* name;
    std::uint32_t style;
    bool bar;
    bool minimise;
    bool maximise;
    bool resizable;
};

// Records every message in the log of tests/platform/message_log.h.
std::intptr_t loggingProc(WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                          std::intptr_t lParam)
{
    platform_test::messageLog().push_back({window, message, wParam, lParam});
    return defWindowProc(window, message, wParam, lParam);
}

class WindowTitleBarTest : public ::testing::TestWithParam<StyleCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(input_->problem().empty()) << input_->problem();
        ASSERT_TRUE(input_->moveOffEveryWindow());
        desktop_ =
            ts::settledPicture([&] { return input_->grab(ts::kCompositorOutput); }, ts::SettleOptions{});
        ASSERT_TRUE(initialize()) << lastError();
        WindowClass cls;
        cls.windowProc = loggingProc;
        cls.background = rgb(kBackground.r, kBackground.g, kBackground.b);
        cls.className = "WindowTitleBarTest";
        registerClass(cls);
        platform_test::messageLog().clear();
    }
    void TearDown() override
    {
        if (window_ != 0) {
            EXPECT_TRUE(destroyWindow(window_));
        }
    }

    // Shows a window of the case's style; its client area on the screen once it stands still,
    // where `room` holds for it, or nothing.
    std::optional<ts::Rect> showWindow(const std::function<bool(const ts::Rect&)>& room)
    {
        window_ = createWindow(0, "WindowTitleBarTest", "Barra del titolo", GetParam().style | WS_VISIBLE,
                               CW_USEDEFAULT, CW_USEDEFAULT, kWidth, kHeight, 0, 0, nullptr);
        EXPECT_NE(window_, 0u);
        if (window_ == 0)
            return std::nullopt;
        std::optional<ts::Rect> content;
        const bool shown = platform_test::pumpUntil([&] {
            const std::optional<ts::Rect> before = content;
            content = ts::boundingBox(input_->grab(ts::kCompositorOutput), ts::near(kBackground));
            return content && before && *content == *before && content->width == kWidth &&
                   content->height == kHeight && ts::roomForBarAbove(*input_, *content) && room(*content);
        });
        EXPECT_TRUE(shown) << "the window's background is not on the screen";
        return shown ? content : std::nullopt;
    }

    const std::unique_ptr<ts::InputDriver> input_ = ts::makeInputDriver();
    ts::Image desktop_;
    WindowHandle window_ = 0;
};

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
    const std::optional<ts::Rect> content = showWindow([](const ts::Rect&) { return true; });
    ASSERT_TRUE(content);
    ts::TitleBar bar;
    platform_test::pumpUntil([&] {
        bar = ts::settledTitleBarAbove(*input_, *content, desktop_);
        return true;
    });
    const ts::Image screen = input_->grab(ts::kCompositorOutput);
    if (!c.bar) {
        EXPECT_EQ(bar.area.height, 0) << ts::saveArtifact(screen, std::string("title-bar-") + c.name);
    } else {
        EXPECT_GE(bar.area.height, 16) << ts::saveArtifact(screen, std::string("title-bar-") + c.name);
        EXPECT_GE(bar.captionPixels, 20);
        EXPECT_GE(brightestGlyph(screen, bar, 0), kWorkingGlyph) << "close";
        EXPECT_EQ(brightestGlyph(screen, bar, 1) >= kWorkingGlyph, c.maximise) << "maximise";
        EXPECT_EQ(brightestGlyph(screen, bar, 2) >= kWorkingGlyph, c.minimise) << "minimise";
    }
}

// Whether the output has room right of and below `content` for the drag from its corner; where it
// has not, the window is moved towards the output's middle with a drag holding Super (the
// compositors' own move), and false returned for the caller to look for it again.
bool roomForCornerDrag(ts::InputDriver& input, const ts::Rect& content)
{
    constexpr unsigned long kSuper = 0xffeb;
    constexpr int kRoom = 16;
    const int right = content.right() + kCornerGap + kDrag.x + kRoom;
    const int bottom = content.bottom() + kCornerGap + kDrag.y + kRoom;
    if (right <= ts::kCompositorOutput.right() && bottom <= ts::kCompositorOutput.bottom())
        return true;
    const ts::Point from = content.center();
    const ts::Point to{std::min(from.x, ts::kCompositorOutput.right() - right + from.x),
                       std::min(from.y, ts::kCompositorOutput.bottom() - bottom + from.y)};
    input.keyPress(kSuper);
    input.drag(from.x, from.y, to.x, to.y);
    input.keyRelease(kSuper);
    input.moveOffEveryWindow();
    return false;
}

// The window's lower right corner dragged away from it: a window with a sizing border grows by
// the drag, one without keeps its size, by its own account (its client rectangle, WM_SIZE) and
// on the screen.
TEST_P(WindowTitleBarTest, DraggingItsCornerResizesItOnlyWithASizingBorder)
{
    const StyleCase& c = GetParam();
    const std::optional<ts::Rect> content =
        showWindow([&](const ts::Rect& shown) { return roomForCornerDrag(*input_, shown); });
    ASSERT_TRUE(content);
    platform_test::pumpPending();
    platform_test::messageLog().clear();
    const auto clientSize = [&] {
        platform::Rect client;
        EXPECT_TRUE(getClientRect(window_, &client));
        return std::pair{client.right - client.left, client.bottom - client.top};
    };
    const std::pair made{kWidth, kHeight};
    // Moves the pointer to `point` of the client area and waits for the window to hear of it there.
    const auto pointerReaches = [&](ts::Point point) {
        return input_->moveTo(content->x + point.x, content->y + point.y) && platform_test::pumpUntil([&] {
                   const auto moves = platform_test::logged(WM_MOUSEMOVE, window_);
                   return !moves.empty() &&
                          lowWord(moves.back().lParam) == static_cast<std::uint32_t>(point.x) &&
                          highWord(moves.back().lParam) == static_cast<std::uint32_t>(point.y);
               });
    };

    // The compositor resizes the window once libdecor has asked it to, in answer to the press,
    // which this process reads as it takes its events: the pointer goes on a step at a time, the
    // events taken between steps, until the window's size changes or the drag is done.
    const ts::Point from{content->right() + kCornerGap, content->bottom() + kCornerGap};
    // The pointer enters the client area by its corner first: once the window hears of it there,
    // the compositor knows where the window is, and takes the step onto the border and the press
    // after it in their order.
    ASSERT_TRUE(pointerReaches({kWidth - 2, kHeight - 2})) << "the pointer did not reach the window";
    ASSERT_TRUE(input_->moveTo(from.x, from.y));
    ASSERT_TRUE(input_->buttonPress(ts::kLeftButton));
    const int steps = std::max(kDrag.x, kDrag.y);
    for (int step = 1; step <= steps && clientSize() == made; ++step) {
        ASSERT_TRUE(input_->moveTo(from.x + kDrag.x * step / steps, from.y + kDrag.y * step / steps));
        input_->settle();
        platform_test::pumpPending();
    }
    ASSERT_TRUE(input_->moveTo(from.x + kDrag.x, from.y + kDrag.y));
    ASSERT_TRUE(input_->buttonRelease(ts::kLeftButton));

    // The pointer then enters the client area again: once the window hears of it, the compositor
    // has done all it does with the drag before it.
    ASSERT_TRUE(pointerReaches({10, 10})) << "the pointer did not reach the window";
    input_->settle();
    platform_test::pumpPending();
    ASSERT_TRUE(input_->moveOffEveryWindow());

    const auto sizes = platform_test::logged(WM_SIZE, window_);
    ts::Image screen;
    if (c.resizable) {
        const auto [width, height] = clientSize();
        EXPECT_GT(width, kWidth + kDrag.x / 2);
        EXPECT_GT(height, kHeight + kDrag.y / 2);
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(sizes.back().lParam, makePointParam(width, height));
        EXPECT_TRUE(platform_test::pumpUntil([&] {
            screen = input_->grab(ts::kCompositorOutput);
            return ts::boundingBox(screen, ts::near(kBackground)) ==
                   std::optional<ts::Rect>{{content->x, content->y, width, height}};
        })) << "the window is not shown at its new size: "
            << ts::saveArtifact(screen, std::string("resized-") + c.name);
    } else {
        EXPECT_EQ(clientSize(), made);
        EXPECT_TRUE(sizes.empty()) << sizes.size() << " WM_SIZE, the last " << lowWord(sizes.back().lParam)
                                   << "x" << highWord(sizes.back().lParam);
        screen = input_->grab(ts::kCompositorOutput);
        EXPECT_EQ(ts::boundingBox(screen, ts::near(kBackground)), content)
            << "the window's picture changed: "
            << ts::saveArtifact(screen, std::string("not-resized-") + c.name);
    }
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
                     ts::kCompositorOutput.width, ts::kCompositorOutput.height, 0, 0, nullptr);
    ASSERT_NE(window, 0u);
    const ts::Point pointer = input->offEveryWindow();
    constexpr int kPointerSide = 64;
    const long pointerCorner = static_cast<long>(kPointerSide) * kPointerSide;
    ts::Image screen;
    EXPECT_TRUE(platform_test::pumpUntil([&] {
        screen = input->grab(ts::kCompositorOutput);
        return ts::countPixels(screen, ts::near(kBackground)) >=
               static_cast<long>(ts::kCompositorOutput.width) * ts::kCompositorOutput.height - pointerCorner;
    })) << ts::saveArtifact(screen, "full-screen-title-bar");
    EXPECT_EQ(
        ts::countPixels(screen, ts::Rect{0, 0, ts::kCompositorOutput.width, pointer.y - kPointerSide + 1},
                        ts::notNear(kBackground)),
        0);
    EXPECT_TRUE(destroyWindow(window));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, WindowTitleBarTest,
    ::testing::Values(StyleCase{"captionless", WS_POPUP, false, false, false, false},
                      StyleCase{"fixed", WS_CAPTION | WS_SYSMENU, true, false, false, false},
                      StyleCase{"fixed_minimisable", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, true, true,
                                false, false},
                      StyleCase{"sizable", WS_OVERLAPPEDWINDOW, true, true, true, true}),
    [](const ::testing::TestParamInfo<StyleCase>& param) { return std::string(param.param.name); });

}  // namespace
