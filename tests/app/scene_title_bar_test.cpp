// The program on a compositor that draws no title bars (weston, mutter): its window has one of
// its own, and the bar's close button ends the program as the system's close does (WM_CLOSE),
// with exit code 0. The question is answered No by its key first, for the window.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <optional>

#include "platform/message_box.h"
#include "testing_support/child_process.h"
#include "testing_support/input_driver.h"
#include "testing_support/title_bar.h"
#include "testing_support/wait.h"
#include "testing_support/wayland/compositor_output.h"
#include "tests/platform/painted_box.h"

namespace {

namespace ts = testing_support;

// The scene's background.
constexpr ts::Rgb kSceneBlack{0, 0, 0};
constexpr int kLowestBar = 16;
constexpr long kFewestCaptionPixels = 20;
// The window is wider than this.
constexpr int kNarrowestWindow = 200;

// The top row of the window's content: below the topmost row with a long run of one colour
// unlike the desktop (the bar's), once that colour no longer fills most of the run's width. The
// window's shadow, where the compositor's desktop shows through it, has no such run.
std::optional<ts::Rect> sceneContentTop(const ts::Image& screen, const ts::Image& desktop)
{
    for (int y = 0; y < screen.height(); ++y) {
        int runX = 0;
        int runWidth = 0;
        for (int x = 0; x < screen.width();) {
            int end = x;
            while (end < screen.width() && screen.pixel(end, y) == screen.pixel(x, y) &&
                   screen.pixel(end, y) != desktop.pixel(end, y))
                ++end;
            if (end - x > runWidth)
                runX = x, runWidth = end - x;
            x = std::max(end, x + 1);
        }
        if (runWidth < kNarrowestWindow)
            continue;
        const ts::Rgb bar = screen.pixel(runX, y);
        int contentTop = y;
        while (contentTop < screen.height() &&
               ts::countPixels(screen, ts::Rect{runX, contentTop, runWidth, 1}, ts::near(bar)) >=
                   runWidth / 2)
            ++contentTop;
        return ts::Rect{runX, contentTop, runWidth, 1};
    }
    return std::nullopt;
}

TEST(SceneTitleBarTest, TheCloseButtonOfItsTitleBarEndsTheProgram)
{
    const std::unique_ptr<ts::InputDriver> input = ts::makeInputDriver();
    ASSERT_TRUE(input->problem().empty()) << input->problem();
    ASSERT_TRUE(input->moveOffEveryWindow());
    const ts::Image desktop = input->grab(ts::kCompositorOutput);
    const ts::Image question = platform_test::paintedBoxAt(
        1, ts::kCompositorOutput.width, ts::kCompositorOutput.height, "Settare lo schermo intero?  ",
        "Video!", platform::MB_YESNO | platform::MB_ICONQUESTION);
    ASSERT_FALSE(question.empty());

    ts::ChildProcess scene;
    ASSERT_TRUE(scene.start(METABALL_SCENE_PATH)) << scene.error();
    std::optional<ts::Point> asked;
    ASSERT_TRUE(ts::waitUntil([&] {
        return (asked = ts::findPicture(input->grab(ts::kCompositorOutput), question)).has_value();
    })) << "no question: "
        << ts::saveArtifact(input->grab(ts::kCompositorOutput), "scene-question");
    // Its bar settles as the compositor activates it, giving it the keyboard.
    ts::settledTitleBarAbove(*input, ts::Rect{asked->x, asked->y, question.width(), question.height()},
                             desktop);
    ASSERT_TRUE(input->keyTap(XKB_KEY_n));

    ts::TitleBar bar;
    std::optional<ts::Rect> before;
    EXPECT_TRUE(ts::waitUntil([&] {
        const std::optional<ts::Rect> top = sceneContentTop(input->grab(ts::kCompositorOutput), desktop);
        const bool still = top && before && *top == *before;
        before = top;
        if (!still || !ts::roomForBarAbove(*input, *top))
            return false;
        bar = ts::settledTitleBarAbove(*input, *top, desktop);
        return bar.area.height >= kLowestBar && bar.captionPixels >= kFewestCaptionPixels;
    })) << "a bar "
        << bar.area.height << " px high with " << bar.captionPixels
        << " pixels of caption: " << ts::saveArtifact(input->grab(ts::kCompositorOutput), "scene-title-bar");
    ASSERT_FALSE(bar.area.empty());
    const ts::Point close = ts::closeButton(bar);
    ASSERT_TRUE(ts::pointAt(*input, close));
    ASSERT_TRUE(input->buttonPress(ts::kLeftButton) && input->buttonRelease(ts::kLeftButton));
    const ts::ProcessResult result = scene.wait();
    EXPECT_TRUE(result.exitedWith(0))
        << "exit " << result.exitCode << ", signal " << result.signal << ": " << result.err;
}

}  // namespace
