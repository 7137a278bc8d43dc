// The message box on a Wayland compositor beyond what every window system shows of it (the
// conformance suite, tests/platform/conformance, runs those cases here too): the letters by the
// character their key types on the compositor's keymap, and the program's application id, by
// which the compositor shows the program's icon on the box. It runs in a child process with its own
// connection while the test types through the virtual keyboard and reads the answer from the
// child's exit code.
#include <errno.h>
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <optional>

#include "platform/message_box.h"
#include "testing_support/wayland/wayland_testing_support.h"
#include "tests/platform/shown_box.h"

namespace {

// Opens message boxes in a child process, acts on them with virtual keys, clicks, drags or a close
// from the compositor, and compares the child's exit code with the expected button id.
// WaylandShownBox starts the child when constructed; appear() has to succeed before its window is
// used, and answer() waits for the exit. The fixture holds the input devices and parks the pointer
// off the boxes. Where input must be ignored, the test checks that the child still runs, then
// gives the same box a real answer so that it ends.
constexpr const char* kQuestion = "Settare lo schermo intero?  ";
// Also what the window is searched by, so two boxes open at once could be taken for each other.
constexpr const char* kCaption = "Video!";
constexpr unsigned kYesNoQuestion = platform::MB_YESNO | platform::MB_ICONQUESTION;

using MessageBoxWaylandTest = platform_test::MessageBoxFixture;

// The letters answer by the character their key types: on a layout without them the key at
// the US place of S types another letter, which answers nothing.
TEST_F(MessageBoxWaylandTest, ALetterOfAnotherAlphabetAnswersNothing)
{
    // A keyboard of its own, made before the box, types on another layout.
    testing_support::wayland::WaylandInput input;
    ASSERT_TRUE(input.available()) << input.problem();
    ASSERT_TRUE(input.setLayout("ru"));
    platform_test::ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    ASSERT_TRUE(input.keyTapAt("AC02"));
    EXPECT_TRUE(box.ignoredInput()) << "the Cyrillic letter at the place of S answered";
    ASSERT_TRUE(input.keyTap(XKB_KEY_Return));
    EXPECT_EQ(box.answer(), platform::IDYES);
}

TEST_F(MessageBoxWaylandTest, ItCarriesTheProgramsApplicationId)
{
    platform_test::ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    const std::optional<testing_support::wayland::SwayWindow> window =
        testing_support::wayland::findWindowByTitle(kCaption, std::chrono::seconds(0));
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->appId, program_invocation_short_name);
    ASSERT_TRUE(input_->keyTap(XKB_KEY_Return));
    EXPECT_EQ(box.answer(), platform::IDYES);
}

}  // namespace
