// The message box as a native Wayland window, driven as a person would: it runs in a child
// process with its own connection while the test finds it through the compositor, types and
// clicks through the virtual keyboard and pointer, and reads the answer from the child's exit
// code.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/message_box.h"
#include "testing_support/child_process.h"
#include "testing_support/dialog_buttons.h"
#include "testing_support/png_file.h"
#include "testing_support/settled_picture.h"
#include "testing_support/wait.h"
#include "testing_support/wayland/wayland_testing_support.h"
#include "tests/platform/painted_box.h"

namespace ts = testing_support;
namespace wl = testing_support::wayland;
using namespace std::chrono_literals;

namespace {

constexpr const char* kQuestion = "Settare lo schermo intero?  ";
constexpr const char* kCaption = "Video!";
constexpr unsigned kYesNoQuestion = platform::MB_YESNO | platform::MB_ICONQUESTION;

class WaylandShownBox {
public:
    WaylandShownBox(std::string text, unsigned type) : buttons_(type == platform::MB_OK ? 1 : 2)
    {
        started_ = child_.startFunction(
            [text = std::move(text), type] { return platform::messageBox(text.c_str(), kCaption, type); });
    }

    // Waits until the compositor shows the box with its buttons drawn.
    ::testing::AssertionResult appear()
    {
        if (!started_)
            return ::testing::AssertionFailure() << "cannot start the child: " << child_.error();
        const auto window = wl::findWindowByTitle(kCaption, 30s);
        if (!window)
            return ::testing::AssertionFailure() << "no window titled \"" << kCaption << "\"";
        window_ = *window;
        if (!ts::waitUntil([&] { return window_.focused || refocused(); }))
            return ::testing::AssertionFailure() << "the box did not take the keyboard focus";
        ts::SettleOptions painted = ts::paintedOnce();
        painted.ready = [&](const ts::Image& image) { return ts::footerButtons(image).size() == buttons_; };
        if (ts::footerButtons(wl::settledPicture(window_.area, painted)).size() != buttons_)
            return ::testing::AssertionFailure()
                   << "buttons not found; picture: " << ts::saveArtifact(picture(), "wayland-message-box");
        return ::testing::AssertionSuccess();
    }

    ts::Image picture() const { return wl::grabArea(window_.area); }
    ts::Rect area() const { return window_.area; }
    long id() const { return window_.id; }
    std::vector<ts::Rect> buttons() const { return ts::footerButtons(picture()); }

    int answer(std::chrono::milliseconds timeout = 30s)
    {
        const ts::ProcessResult result = child_.wait(timeout);
        return result.signal == 0 && !result.timedOut ? result.exitCode : -1;
    }
    // Still open after giving it time to react to what the test did.
    bool ignoredInput()
    {
        return !ts::waitUntil([&] { return !child_.running(); }, 400ms);
    }

private:
    bool refocused()
    {
        const auto now = wl::windowById(window_.id);
        return now && (window_ = *now).focused;
    }

    ts::ChildProcess child_;
    bool started_ = false;
    wl::SwayWindow window_;
    std::size_t buttons_;
};

class MessageBoxWaylandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(input_.available()) << input_.problem();
        movePointerAway();
    }
    // Off every window: a button under the pointer shows hovered.
    void movePointerAway()
    {
        const ts::Rect box = input_.layoutBox();
        input_.moveTo(box.right() - 1, box.bottom() - 1);
    }

    wl::WaylandInput input_;
};

struct KeyAnswerCase {
    const char* name;
    unsigned type;
    std::vector<std::pair<std::uint32_t, unsigned>> keys;
    int answer;
};

TEST_F(MessageBoxWaylandTest, KeyboardAnswers)
{
    using ts::kNoModifier;
    using ts::kShift;
    const KeyAnswerCase cases[] = {
        {"Enter takes the first button, Sì",
         kYesNoQuestion,
         {{XKB_KEY_Return, kNoModifier}},
         platform::IDYES},
        {"Tab then Enter takes No",
         kYesNoQuestion,
         {{XKB_KEY_Tab, kNoModifier}, {XKB_KEY_Return, kNoModifier}},
         platform::IDNO},
        {"space takes the focused button",
         kYesNoQuestion,
         {{XKB_KEY_Right, kNoModifier}, {XKB_KEY_space, kNoModifier}},
         platform::IDNO},
        {"focus wraps around",
         kYesNoQuestion,
         {{XKB_KEY_Tab, kNoModifier}, {XKB_KEY_Tab, kNoModifier}, {XKB_KEY_Return, kNoModifier}},
         platform::IDYES},
        {"Shift+Tab moves back",
         kYesNoQuestion,
         {{XKB_KEY_Tab, kShift}, {XKB_KEY_Return, kNoModifier}},
         platform::IDNO},
        {"a letter no button is underlined with does nothing",
         kYesNoQuestion,
         {{XKB_KEY_a, kNoModifier}, {XKB_KEY_Return, kNoModifier}},
         platform::IDYES},
        {"N answers No", kYesNoQuestion, {{XKB_KEY_n, kNoModifier}}, platform::IDNO},
        {"S answers Si wherever the focus is",
         kYesNoQuestion,
         {{XKB_KEY_Tab, kNoModifier}, {XKB_KEY_s, kNoModifier}},
         platform::IDYES},
        {"the letters count in upper case too", kYesNoQuestion, {{XKB_KEY_N, kNoModifier}}, platform::IDNO},
        {"Esc answers OK", platform::MB_OK, {{XKB_KEY_Escape, kNoModifier}}, platform::IDOK},
        {"Enter answers OK", platform::MB_OK, {{XKB_KEY_Return, kNoModifier}}, platform::IDOK},
    };
    for (const KeyAnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        WaylandShownBox box(kQuestion, c.type);
        ASSERT_TRUE(box.appear());
        for (const auto& [key, modifiers] : c.keys) ASSERT_TRUE(input_.keyTap(key, modifiers));
        EXPECT_EQ(box.answer(), c.answer);
    }
}

// The letters answer by the character their key types: on a layout without them the key at
// the US place of S types another letter, which answers nothing.
TEST_F(MessageBoxWaylandTest, ALetterOfAnotherAlphabetAnswersNothing)
{
    ASSERT_TRUE(input_.setLayout("ru"));
    WaylandShownBox box(kQuestion, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    ASSERT_TRUE(input_.keyTapAt("AC02"));
    EXPECT_TRUE(box.ignoredInput()) << "the Cyrillic letter at the place of S answered";
    ASSERT_TRUE(input_.keyTap(XKB_KEY_Return));
    EXPECT_EQ(box.answer(), platform::IDYES);
}

// The compositor may close any window; closing a question answers No, the safe answer.
TEST_F(MessageBoxWaylandTest, ClosingAYesNoBoxAnswersNo)
{
    WaylandShownBox box(kQuestion, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    const std::string kill = "swaymsg -q '[con_id=" + std::to_string(box.id()) + "] kill'";
    ASSERT_EQ(std::system(kill.c_str()), 0) << kill;
    EXPECT_EQ(box.answer(), platform::IDNO);
}

TEST_F(MessageBoxWaylandTest, EscapeDoesNothingForYesNo)
{
    WaylandShownBox box(kQuestion, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    ASSERT_TRUE(input_.keyTap(XKB_KEY_Escape));
    EXPECT_TRUE(box.ignoredInput()) << "Esc answered a Yes/No box";
    ASSERT_TRUE(input_.keyTap(XKB_KEY_Tab));
    ASSERT_TRUE(input_.keyTap(XKB_KEY_Return));
    EXPECT_EQ(box.answer(), platform::IDNO);
}

TEST_F(MessageBoxWaylandTest, ClickingEachButtonAnswersIt)
{
    const std::pair<std::size_t, int> cases[] = {{0, platform::IDYES}, {1, platform::IDNO}};
    for (const auto& [index, answer] : cases) {
        SCOPED_TRACE(index);
        movePointerAway();
        WaylandShownBox box(kQuestion, kYesNoQuestion);
        ASSERT_TRUE(box.appear());
        const std::vector<ts::Rect> buttons = box.buttons();
        ASSERT_EQ(buttons.size(), 2u);
        const ts::Point target = buttons[index].center();
        ASSERT_TRUE(input_.click(target.x, target.y));
        EXPECT_EQ(box.answer(), answer);
    }
}

TEST_F(MessageBoxWaylandTest, AClickCountsOnlyWhenPressAndReleaseHitTheSameButton)
{
    WaylandShownBox box(kQuestion, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    const std::vector<ts::Rect> buttons = box.buttons();
    ASSERT_EQ(buttons.size(), 2u);
    const ts::Rect area = box.area();

    // Press on Sì, release on No.
    ASSERT_TRUE(input_.drag(buttons[0].center().x, buttons[0].center().y, buttons[1].center().x,
                            buttons[1].center().y));
    EXPECT_TRUE(box.ignoredInput());
    // Press outside any button, release on Sì.
    ASSERT_TRUE(input_.drag(area.x + 10, area.y + 10, buttons[0].center().x, buttons[0].center().y));
    EXPECT_TRUE(box.ignoredInput());
    // A right click is no click.
    ASSERT_TRUE(input_.click(buttons[1].center().x, buttons[1].center().y, ts::kRightButton));
    EXPECT_TRUE(box.ignoredInput());
    // Press on No, wander off and come back, release on it: that is a click.
    ASSERT_TRUE(input_.moveTo(buttons[1].center().x, buttons[1].center().y));
    ASSERT_TRUE(input_.buttonPress(ts::kLeftButton));
    ASSERT_TRUE(input_.moveTo(area.x + 10, area.y + 10));
    ASSERT_TRUE(input_.moveTo(buttons[1].center().x, buttons[1].center().y));
    ASSERT_TRUE(input_.buttonRelease(ts::kLeftButton));
    EXPECT_EQ(box.answer(), platform::IDNO);
}

// Every window system shows the one picture the core paints: the compositor's picture of the box,
// before any input, is the display-free backend's pixel for pixel (same fonts, scale 1).
TEST_F(MessageBoxWaylandTest, TheBoxShownIsTheCoresPicture)
{
    const ts::Image painted = platform_test::paintedBox(kQuestion, kCaption, kYesNoQuestion);
    ASSERT_FALSE(painted.empty());
    WaylandShownBox box(kQuestion, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    const ts::Image shown = box.picture();
    ASSERT_EQ(shown.width(), painted.width());
    ASSERT_EQ(shown.height(), painted.height());
    EXPECT_EQ(ts::differenceCount(shown, painted), 0)
        << ts::saveArtifact(shown, "wayland-message-box-shown") << " "
        << ts::saveArtifact(painted, "message-box-painted");
    ASSERT_TRUE(input_.keyTap(XKB_KEY_Return));
    EXPECT_EQ(box.answer(), platform::IDYES);
}

TEST_F(MessageBoxWaylandTest, HoverAndPressChangeTheButtonsLook)
{
    WaylandShownBox box(kQuestion, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    const std::vector<ts::Rect> buttons = box.buttons();
    ASSERT_EQ(buttons.size(), 2u);
    const ts::Rect no = buttons[1];
    // The pointer itself shows in the picture: compare the button's top rows, above it.
    const ts::Rect band{no.x, no.y, no.width, no.height / 3};
    const ts::Image normal = wl::grabArea(band);
    ASSERT_TRUE(input_.moveTo(no.x + no.width / 2, no.y + no.height - 2));
    const ts::Image hovered = wl::pictureAfterChange(band, normal);
    EXPECT_GT(ts::differenceCount(normal, hovered), 0) << "hovering shows";
    ASSERT_TRUE(input_.buttonPress(ts::kLeftButton));
    const ts::Image pressed = wl::pictureAfterChange(band, hovered);
    EXPECT_GT(ts::differenceCount(hovered, pressed), 0) << "pressing shows";
    ASSERT_TRUE(input_.buttonRelease(ts::kLeftButton));
    EXPECT_EQ(box.answer(), platform::IDNO);
}

}  // namespace
