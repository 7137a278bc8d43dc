// The message box as a person uses it, written once for every window system that shows it: it
// runs in a child process with its own connection while the test finds it on the screen, types
// and clicks through the input driver (testing_support/input_driver.h), and reads the answer
// from the child's exit code. Each window system's own facts about the box (its hints, fonts,
// layouts) are tested beside its backend (tests/platform/x11, tests/platform/wayland).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/message_box.h"
#include "testing_support/input_driver.h"
#include "testing_support/png_file.h"
#include "testing_support/wait.h"
#include "tests/platform/painted_box.h"
#include "tests/platform/shown_box.h"

namespace {

namespace ts = testing_support;
namespace keysym = testing_support::keysym;
using platform_test::ShownBox;

constexpr const char* kQuestion = "Settare lo schermo intero?  ";
constexpr const char* kCaption = "Video!";
constexpr unsigned kYesNoQuestion = platform::MB_YESNO | platform::MB_ICONQUESTION;

using MessageBoxTest = platform_test::MessageBoxFixture;

struct KeyAnswerCase {
    const char* name;
    unsigned type;
    std::vector<std::pair<unsigned long, unsigned>> keys;
    int answer;
};

TEST_F(MessageBoxTest, KeyboardAnswers)
{
    using ts::kNoModifier;
    using ts::kShift;
    const KeyAnswerCase cases[] = {
        {"Enter takes the first button, Sì",
         kYesNoQuestion,
         {{keysym::kReturn, kNoModifier}},
         platform::IDYES},
        {"Tab then Enter takes No",
         kYesNoQuestion,
         {{keysym::kTab, kNoModifier}, {keysym::kReturn, kNoModifier}},
         platform::IDNO},
        {"space takes the focused button",
         kYesNoQuestion,
         {{keysym::kRight, kNoModifier}, {keysym::kSpace, kNoModifier}},
         platform::IDNO},
        {"focus wraps around",
         kYesNoQuestion,
         {{keysym::kTab, kNoModifier}, {keysym::kTab, kNoModifier}, {keysym::kReturn, kNoModifier}},
         platform::IDYES},
        {"Shift+Tab moves back",
         kYesNoQuestion,
         {{keysym::kTab, kShift}, {keysym::kReturn, kNoModifier}},
         platform::IDNO},
        {"Left from Sì goes to No",
         kYesNoQuestion,
         {{keysym::kLeft, kNoModifier}, {keysym::kKeypadEnter, kNoModifier}},
         platform::IDNO},
        {"a letter no button is underlined with does nothing",
         kYesNoQuestion,
         {{keysym::letter('a'), kNoModifier}, {keysym::kReturn, kNoModifier}},
         platform::IDYES},
        {"N answers No", kYesNoQuestion, {{keysym::letter('n'), kNoModifier}}, platform::IDNO},
        {"S answers Si wherever the focus is",
         kYesNoQuestion,
         {{keysym::kTab, kNoModifier}, {keysym::letter('s'), kNoModifier}},
         platform::IDYES},
        {"the letters count in upper case too",
         kYesNoQuestion,
         {{keysym::letter('n'), kShift}},
         platform::IDNO},
        {"Esc answers OK", platform::MB_OK, {{keysym::kEscape, kNoModifier}}, platform::IDOK},
        {"Enter answers OK", platform::MB_OK, {{keysym::kReturn, kNoModifier}}, platform::IDOK},
    };
    for (const KeyAnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShownBox box(*input_, kQuestion, kCaption, c.type);
        ASSERT_TRUE(box.appear());
        for (const auto& [key, modifiers] : c.keys) ASSERT_TRUE(input_->keyTap(key, modifiers));
        EXPECT_EQ(box.answer(), c.answer);
    }
}

TEST_F(MessageBoxTest, EscapeDoesNothingForYesNo)
{
    ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    ASSERT_TRUE(input_->keyTap(keysym::kEscape));
    EXPECT_TRUE(box.ignoredInput()) << "Esc answered a Yes/No box";
    // Still alive and listening.
    ASSERT_TRUE(input_->keyTap(keysym::kTab));
    ASSERT_TRUE(input_->keyTap(keysym::kReturn));
    EXPECT_EQ(box.answer(), platform::IDNO);
}

// A window manager or compositor may close any window, whatever the hints say; closing a
// question answers No, the safe answer.
TEST_F(MessageBoxTest, ClosingAYesNoBoxAnswersNo)
{
    if (const auto reason = input_->lacks(ts::Capability::CloseRequest))
        GTEST_SKIP() << *reason;
    ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    ASSERT_TRUE(input_->closeWindow(kCaption));
    EXPECT_EQ(box.answer(), platform::IDNO);
}

TEST_F(MessageBoxTest, ClickingEachButtonAnswersIt)
{
    const std::pair<std::size_t, int> cases[] = {{0, platform::IDYES}, {1, platform::IDNO}};
    for (const auto& [index, answer] : cases) {
        SCOPED_TRACE(index);
        input_->moveOffEveryWindow();
        ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
        ASSERT_TRUE(box.appear());
        const std::vector<ts::Rect> buttons = box.buttons();
        ASSERT_EQ(buttons.size(), 2u);
        const ts::Point target = buttons[index].center();
        ASSERT_TRUE(input_->click(target.x, target.y));
        EXPECT_EQ(box.answer(), answer);
    }
}

TEST_F(MessageBoxTest, AClickCountsOnlyWhenPressAndReleaseHitTheSameButton)
{
    ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    const std::vector<ts::Rect> buttons = box.buttons();
    ASSERT_EQ(buttons.size(), 2u);
    const ts::Rect area = box.area();

    // Press on Sì, release on No.
    ASSERT_TRUE(input_->drag(buttons[0].center().x, buttons[0].center().y, buttons[1].center().x,
                             buttons[1].center().y));
    EXPECT_TRUE(box.ignoredInput());
    // Press on No, release on the text area.
    ASSERT_TRUE(input_->drag(buttons[1].center().x, buttons[1].center().y, area.x + 10, area.y + 10));
    EXPECT_TRUE(box.ignoredInput());
    // Press outside any button, release on Sì.
    ASSERT_TRUE(input_->drag(area.x + 10, area.y + 10, buttons[0].center().x, buttons[0].center().y));
    EXPECT_TRUE(box.ignoredInput());
    // Press on Sì, wander off and come back, release on it: that is a click.
    ASSERT_TRUE(input_->moveTo(buttons[0].center().x, buttons[0].center().y));
    ASSERT_TRUE(input_->buttonPress(ts::kLeftButton));
    ASSERT_TRUE(input_->moveTo(area.x + 10, area.y + 10));
    ASSERT_TRUE(input_->moveTo(buttons[0].center().x, buttons[0].center().y));
    ASSERT_TRUE(input_->buttonRelease(ts::kLeftButton));
    EXPECT_EQ(box.answer(), platform::IDYES);
}

TEST_F(MessageBoxTest, ARightClickIsNoClick)
{
    ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    const std::vector<ts::Rect> buttons = box.buttons();
    ASSERT_EQ(buttons.size(), 2u);
    ASSERT_TRUE(input_->click(buttons[1].center().x, buttons[1].center().y, ts::kRightButton));
    EXPECT_TRUE(box.ignoredInput());
    ASSERT_TRUE(input_->keyTap(keysym::kReturn));
    EXPECT_EQ(box.answer(), platform::IDYES);
}

TEST_F(MessageBoxTest, HoverPressAndFocusChangeTheButtonsLook)
{
    ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    const std::vector<ts::Rect> buttons = box.buttons();
    ASSERT_EQ(buttons.size(), 2u);
    const ts::Rect no = buttons[1];
    // Where the picture shows the pointer, the test looks at the button's top rows only and puts
    // the pointer below them; a change there is any pixel. On the whole button a change is more
    // than the pointer's own pixels could be.
    const bool pointerShows = input_->lacks(ts::Capability::PictureWithoutPointer).has_value();
    const ts::Rect seen = pointerShows ? ts::Rect{no.x, no.y, no.width, no.height / 3} : no;
    const int changed = pointerShows ? 0 : 100;
    const int focusChanged = pointerShows ? 0 : 20;
    const auto look = [&] { return input_->grab(seen); };
    const ts::Image normal = look();

    // Each change shows up; the picture is taken again until it does (the box redraws in its
    // own time).
    ASSERT_TRUE(input_->moveTo(no.x + no.width / 2, no.y + no.height - 2));
    ts::Image hovered;
    EXPECT_TRUE(ts::waitUntil([&] { return ts::differenceCount(normal, hovered = look()) > changed; }))
        << "hovering shows";
    ASSERT_TRUE(input_->buttonPress(ts::kLeftButton));
    ts::Image pressed;
    EXPECT_TRUE(ts::waitUntil([&] { return ts::differenceCount(hovered, pressed = look()) > changed; }))
        << "pressing shows";
    // Off the button while held: it no longer looks pressed.
    ASSERT_TRUE(input_->moveTo(no.x - 40, no.y - 40));
    EXPECT_TRUE(ts::waitUntil([&] { return ts::differenceCount(pressed, look()) > changed; }));
    ASSERT_TRUE(input_->buttonRelease(ts::kLeftButton));
    EXPECT_TRUE(box.ignoredInput());

    // The press gave No the focus, which shows; Tab gives it back to Sì, and No looks as at first.
    EXPECT_TRUE(ts::waitUntil([&] { return ts::differenceCount(normal, look()) > focusChanged; }));
    ASSERT_TRUE(input_->keyTap(keysym::kTab));
    EXPECT_TRUE(ts::waitUntil([&] { return ts::differenceCount(normal, look()) == 0; }))
        << ts::saveArtifact(box.picture(), std::string("message-box-focus-") + input_->name());
    ASSERT_TRUE(input_->keyTap(keysym::kReturn));
    EXPECT_EQ(box.answer(), platform::IDYES);
}

// Every window system shows the one picture the core paints: the screen's picture of the box,
// before any input, is the display-free backend's pixel for pixel (same fonts, scale 1).
TEST_F(MessageBoxTest, TheBoxShownIsTheCoresPicture)
{
    for (const unsigned type : {kYesNoQuestion, static_cast<unsigned>(platform::MB_OK)}) {
        SCOPED_TRACE(type);
        const ts::Image painted = platform_test::paintedBox(kQuestion, kCaption, type);
        ASSERT_FALSE(painted.empty());
        ShownBox box(*input_, kQuestion, kCaption, type);
        ASSERT_TRUE(box.appear());
        EXPECT_TRUE(
            platform_test::samePicture(box.picture(), painted, std::string("message-box-") + input_->name()));
        ASSERT_TRUE(input_->keyTap(keysym::kReturn));
        EXPECT_EQ(box.answer(), type == platform::MB_OK ? platform::IDOK : platform::IDYES);
    }
}

}  // namespace
