// The message box on a kiosk compositor (cage, scripts/with-compositor), which gives every
// top-level its whole output: the box fills it with its content centred, the core's picture of
// the box in a window of that size, and a click on a button where it is drawn answers it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/message_box.h"
#include "testing_support/dialog_buttons.h"
#include "testing_support/wait.h"
#include "tests/platform/painted_box.h"
#include "tests/platform/shown_box.h"

namespace {

namespace ts = testing_support;

constexpr const char* kQuestion = "Settare lo schermo intero?  ";
constexpr const char* kCaption = "Video!";
constexpr unsigned kYesNoQuestion = platform::MB_YESNO | platform::MB_ICONQUESTION;

using MessageBoxKioskTest = platform_test::MessageBoxFixture;

TEST_F(MessageBoxKioskTest, TheBoxFillsTheOutputWithItsContentCentred)
{
    platform_test::ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    const ts::Rect area = box.area();
    const ts::Image painted = platform_test::paintedBox(kQuestion, kCaption, kYesNoQuestion);
    ASSERT_GT(area.width, painted.width()) << "the kiosk did not give the box its output";
    const ts::Image expected =
        platform_test::paintedBoxFilling(area.width, area.height, kQuestion, kCaption, kYesNoQuestion);
    ASSERT_FALSE(expected.empty());
    ts::Image shown;
    ts::waitUntil([&] {
        shown = box.picture();
        return ts::differenceCount(shown, expected) == 0;
    });
    EXPECT_TRUE(
        platform_test::samePicture(shown, expected, std::string("message-box-kiosk-") + input_->name()));

    const std::vector<ts::Rect> buttons = box.buttons();
    ASSERT_EQ(buttons.size(), 2u);
    const ts::Point no = buttons[1].center();
    ASSERT_TRUE(input_->click(no.x, no.y));
    EXPECT_EQ(box.answer(), platform::IDNO);
}

}  // namespace
