// The message box on a compositor that draws no title bars (weston, mutter): it has its own, with
// its caption, a close button that answers as the system's close does (No), and it moves when
// its bar is dragged. The box's content is found on the screen by the core's picture of it, the
// bar in the rows above.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <optional>

#include "platform/message_box.h"
#include "testing_support/settled_picture.h"
#include "testing_support/title_bar.h"
#include "testing_support/wait.h"
#include "testing_support/wayland/compositor_output.h"
#include "tests/platform/painted_box.h"
#include "tests/platform/shown_box.h"

namespace {

namespace ts = testing_support;

constexpr const char* kQuestion = "Settare lo schermo intero?  ";
constexpr const char* kCaption = "Video!";
constexpr unsigned kYesNoQuestion = platform::MB_YESNO | platform::MB_ICONQUESTION;
// A bar is at least this tall, and its caption has at least this many pixels of letters.
constexpr int kLowestBar = 16;
constexpr long kFewestCaptionPixels = 20;

class MessageBoxTitleBarTest : public platform_test::MessageBoxFixture {
protected:
    void SetUp() override
    {
        MessageBoxFixture::SetUp();
        // The box of the case before gone from the screen.
        ASSERT_TRUE(
            ts::waitUntil([&] { return !ts::findPicture(input_->grab(ts::kCompositorOutput), painted_); }));
        desktop_ =
            ts::settledPicture([&] { return input_->grab(ts::kCompositorOutput); }, ts::SettleOptions{});
    }

    // The box's content on the screen once it shows, standing still, with room for its bar; an
    // empty rectangle when it does not.
    ts::Rect shownContent()
    {
        ts::Rect content;
        const bool shown = ts::waitUntil([&] {
            const std::optional<ts::Point> found =
                ts::findPicture(input_->grab(ts::kCompositorOutput), painted_);
            const ts::Rect before = content;
            content = found ? ts::Rect{found->x, found->y, painted_.width(), painted_.height()} : ts::Rect{};
            return found && content == before && ts::roomForBarAbove(*input_, content);
        });
        return shown ? content : ts::Rect{};
    }

    ::testing::AssertionResult titleBarAbove(const ts::Rect& content, ts::TitleBar* bar)
    {
        *bar = ts::settledTitleBarAbove(*input_, content, desktop_);
        if (bar->area.height >= kLowestBar && bar->captionPixels >= kFewestCaptionPixels)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "a bar " << bar->area.height << " px high with " << bar->captionPixels
               << " pixels of caption above the box: "
               << ts::saveArtifact(input_->grab(ts::kCompositorOutput), "title-bar-screen");
    }

    // The screen before the box shows.
    ts::Image desktop_;
    ts::Image painted_ = platform_test::paintedBoxAt(
        1, ts::kCompositorOutput.width, ts::kCompositorOutput.height, kQuestion, kCaption, kYesNoQuestion);
};

TEST_F(MessageBoxTitleBarTest, ItsTitleBarShowsTheCaptionAndTheBoxStillAnswersKeys)
{
    ASSERT_FALSE(painted_.empty());
    platform_test::ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
    const ts::Rect content = shownContent();
    ASSERT_FALSE(content.empty()) << "the box's picture is not on the screen";
    ts::TitleBar bar;
    EXPECT_TRUE(titleBarAbove(content, &bar));
    EXPECT_EQ(bar.area.width, content.width);
    ASSERT_TRUE(input_->keyTap(XKB_KEY_Return));
    EXPECT_EQ(box.answer(), platform::IDYES);
}

TEST_F(MessageBoxTitleBarTest, ItsCloseButtonAnswersNo)
{
    platform_test::ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
    const ts::Rect content = shownContent();
    ASSERT_FALSE(content.empty()) << "the box's picture is not on the screen";
    ts::TitleBar bar;
    ASSERT_TRUE(titleBarAbove(content, &bar));
    const ts::Point close = ts::closeButton(bar);
    ASSERT_TRUE(ts::pointAt(*input_, close));
    ASSERT_TRUE(input_->buttonPress(ts::kLeftButton) && input_->buttonRelease(ts::kLeftButton));
    EXPECT_EQ(box.answer(), platform::IDNO);
}

TEST_F(MessageBoxTitleBarTest, DraggingItsTitleBarMovesIt)
{
    platform_test::ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
    const ts::Rect content = shownContent();
    ASSERT_FALSE(content.empty()) << "the box's picture is not on the screen";
    ts::TitleBar bar;
    ASSERT_TRUE(titleBarAbove(content, &bar));
    // From the bar's left end, clear of the caption and the buttons. The compositor moves the
    // window once the box has asked it to, in answer to the press: the pointer goes on a step
    // at a time until the box leaves its place (its lower half, below the pointer's sprite).
    const ts::Point from{bar.area.x + 12, bar.area.y + bar.area.height / 2};
    // Towards the middle of the output, which keeps the box on it.
    const ts::Point by{content.center().x < ts::kCompositorOutput.center().x ? 120 : -120,
                       content.center().y < ts::kCompositorOutput.center().y ? 100 : -100};
    const ts::Rect lowerHalf{0, content.height / 2, content.width, content.height - content.height / 2};
    const ts::Image lowerHalfPainted = painted_.crop(lowerHalf);
    const ts::Rect lowerHalfShown{content.x, content.y + lowerHalf.y, lowerHalf.width, lowerHalf.height};
    ASSERT_TRUE(ts::pointAt(*input_, from));
    ASSERT_TRUE(input_->buttonPress(ts::kLeftButton));
    int step = 0;
    EXPECT_TRUE(ts::waitUntil([&] {
        ++step;
        return input_->moveTo(from.x + (by.x > 0 ? step : -step), from.y + (by.y > 0 ? step : -step)) &&
               !ts::findPicture(input_->grab(lowerHalfShown), lowerHalfPainted);
    })) << "the box did not follow the pointer";
    ASSERT_TRUE(input_->moveTo(from.x + by.x, from.y + by.y));
    ASSERT_TRUE(input_->buttonRelease(ts::kLeftButton));
    ASSERT_TRUE(input_->moveOffEveryWindow());
    std::optional<ts::Point> moved;
    EXPECT_TRUE(ts::waitUntil([&] {
        moved = ts::findPicture(input_->grab(ts::kCompositorOutput), painted_);
        return moved && (moved->x - content.x) * by.x > by.x * by.x / 2 &&
               (moved->y - content.y) * by.y > by.y * by.y / 2;
    })) << "the box is not where its bar was dragged to: "
        << ts::saveArtifact(input_->grab(ts::kCompositorOutput), "dragged-box-screen");
    EXPECT_TRUE(box.stillOpen());
}

// On an output of scale 2 (scripts/with-compositor --scale 2) the box draws the output's pixels:
// its content is the core's picture at scale 2, sharp, not the compositor's doubling of the
// picture at 1; and it still answers keys. All of it, its outermost pixels too, which
// libdecor's shadow, drawn at 1 before it knows the output's scale, overlaps (see
// commitUnderFrame in platform/wayland/decorations.h).
class MessageBoxOnAScaleTwoOutput : public platform_test::MessageBoxFixture {
protected:
    void SetUp() override
    {
        if (ts::compositorScale() != 2)
            GTEST_SKIP() << "the output is at scale " << ts::compositorScale() << ", not 2";
        MessageBoxFixture::SetUp();
    }
};

TEST_F(MessageBoxOnAScaleTwoOutput, TheBoxIsTheCoresPictureAtScaleTwo)
{
    const ts::Rect pixels{0, 0, ts::kCompositorOutput.width * 2, ts::kCompositorOutput.height * 2};
    const ts::Image painted =
        platform_test::paintedBoxAt(2, pixels.width, pixels.height, kQuestion, kCaption, kYesNoQuestion);
    ASSERT_FALSE(painted.empty());
    platform_test::ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
    ts::Image screen;
    EXPECT_TRUE(ts::waitUntil([&] {
        screen = input_->grab(pixels);
        return ts::findPicture(screen, painted).has_value();
    })) << "the core's picture at scale 2 is not on the screen: "
        << ts::saveArtifact(screen, "message-box-scale-2-screen") << " "
        << ts::saveArtifact(painted, "message-box-scale-2-painted");
    ASSERT_TRUE(input_->keyTap(XKB_KEY_Return));
    EXPECT_EQ(box.answer(), platform::IDYES);
}

}  // namespace
