// The message box at a size it did not choose: on an output of scale 2 it is drawn at the output's
// pixels (the core's picture at scale 2, not the compositor's doubling of the picture at 1), and
// given a larger size, as a kiosk compositor gives every window its output, it fills it with its
// content centred. Both are answered by a click, which finds the buttons where they are drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/message_box_model.h"
#include "testing_support/dialog_buttons.h"
#include "testing_support/wayland/wayland_testing_support.h"
#include "tests/platform/painted_box.h"
#include "tests/platform/shown_box.h"

namespace {

namespace ts = testing_support;

constexpr const char* kQuestion = "Settare lo schermo intero?  ";
constexpr const char* kCaption = "Video!";
constexpr unsigned kYesNoQuestion = platform::MB_YESNO | platform::MB_ICONQUESTION;
// The largest cursor picture sway draws at the pointer.
constexpr int kPointerSide = 64;

ts::Rgb rgbOf(std::uint32_t colour)
{
    return {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
            static_cast<std::uint8_t>(colour)};
}

bool sway(const std::string& command)
{
    return std::system(("swaymsg -q -- " + command).c_str()) == 0;
}

// The button the test clicks, "No", in the painted picture's coordinates.
ts::Rect noButton(const ts::Image& painted)
{
    const std::vector<ts::Rect> buttons = ts::footerButtons(painted);
    return buttons.size() == 2 ? buttons[1] : ts::Rect{};
}

// The first output at scale 2 for one test (the tests of a binary share their compositor),
// until the layout shows it.
class ScaleTwoOutput {
public:
    ScaleTwoOutput()
    {
        const std::vector<ts::wayland::SwayOutput> outputs = ts::wayland::swayOutputs();
        if (outputs.size() != 1)
            return;
        name_ = outputs.front().name;
        pixels_ = outputs.front().area;
        set_ = sway("output " + name_ + " scale 2") && ts::waitUntil([&] {
                   const std::vector<ts::wayland::SwayOutput> now = ts::wayland::swayOutputs();
                   return now.size() == 1 && now.front().area.width * 2 == pixels_.width;
               });
    }
    ~ScaleTwoOutput()
    {
        if (!name_.empty())
            sway("output " + name_ + " scale 1");
    }
    ScaleTwoOutput(const ScaleTwoOutput&) = delete;
    ScaleTwoOutput& operator=(const ScaleTwoOutput&) = delete;
    bool set() const { return set_; }
    // Its size in its own pixels.
    ts::Rect pixels() const { return pixels_; }

private:
    std::string name_;
    ts::Rect pixels_;
    bool set_ = false;
};

// The virtual pointer learns the layout as it is made: after the output's scale is set.
class MessageBoxAtScaleTwoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scaled_.set());
        input_ = ts::makeInputDriver();
        const std::string problem = input_->problem();
        ASSERT_TRUE(problem.empty()) << problem;
        ASSERT_TRUE(input_->moveOffEveryWindow());
    }

    ScaleTwoOutput scaled_;
    std::unique_ptr<ts::InputDriver> input_;
};

TEST_F(MessageBoxAtScaleTwoTest, TheBoxIsTheCoresPictureAtScaleTwo)
{
    const ts::Rect pixels = scaled_.pixels();
    const ts::Image painted =
        platform_test::paintedBoxAt(2, pixels.width, pixels.height, kQuestion, kCaption, kYesNoQuestion);
    ASSERT_FALSE(painted.empty());
    platform_test::ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
    const std::optional<ts::Rect> area = input_->findShownWindow(kCaption);
    ASSERT_TRUE(area);
    // The window is the picture's size in the output's units, rounded up to whole ones.
    EXPECT_EQ(area->width, (painted.width() + 1) / 2);
    EXPECT_EQ(area->height, (painted.height() + 1) / 2);
    ts::Image shown;
    ts::waitUntil([&] {
        shown = ts::wayland::grabArea(*area, 2).crop(painted.bounds());
        return ts::differenceCount(shown, painted) == 0;
    });
    EXPECT_TRUE(platform_test::samePicture(shown, painted, "message-box-scale-2"));

    const ts::Point no = noButton(painted).center();
    ASSERT_TRUE(input_->click(area->x + no.x / 2, area->y + no.y / 2));
    EXPECT_EQ(box.answer(), platform::IDNO);
}

using MessageBoxSizeWaylandTest = platform_test::MessageBoxFixture;

TEST_F(MessageBoxSizeWaylandTest, GivenALargerSizeTheBoxFillsItWithItsContentCentred)
{
    const ts::Image painted = platform_test::paintedBox(kQuestion, kCaption, kYesNoQuestion);
    ASSERT_FALSE(painted.empty());
    platform_test::ShownBox box(*input_, kQuestion, kCaption, kYesNoQuestion);
    ASSERT_TRUE(box.appear());
    ASSERT_TRUE(sway("'[title=\"" + std::string(kCaption) + "\"]' fullscreen enable"));
    std::optional<ts::wayland::SwayWindow> window;
    ASSERT_TRUE(ts::waitUntil([&] {
        window = ts::wayland::findWindowByTitle(kCaption, std::chrono::milliseconds(0));
        return window && window->fullScreen && window->area.width > painted.width();
    }));
    const ts::Rect area = window->area;

    // What the whole window must show: the box's picture in the middle, the content's background
    // above its footer's top and the footer's from there down.
    const ts::Point origin{(area.width - painted.width()) / 2, (area.height - painted.height()) / 2};
    int contentHeight = 0;
    while (contentHeight < painted.height() &&
           painted.pixel(0, contentHeight) ==
               rgbOf(platform::core::kBoxColours[platform::core::kContentBackground]))
        ++contentHeight;
    ts::Image expected(area.width, area.height,
                       rgbOf(platform::core::kBoxColours[platform::core::kContentBackground]));
    for (int y = origin.y + contentHeight; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            expected.setPixel(x, y, rgbOf(platform::core::kBoxColours[platform::core::kFooterBackground]));
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            expected.setPixel(origin.x + x, origin.y + y, painted.pixel(x, y));

    // The pointer stands in the bottom right corner, off the box's content, and shows there.
    const auto withoutPointer = [&](ts::Image image) {
        for (int y = area.height - kPointerSide; y < area.height; ++y)
            for (int x = area.width - kPointerSide; x < area.width; ++x) image.setPixel(x, y, {});
        return image;
    };
    expected = withoutPointer(expected);
    ts::Image shown;
    ts::waitUntil([&] {
        shown = withoutPointer(ts::wayland::grabArea(area));
        return ts::differenceCount(shown, expected) == 0;
    });
    EXPECT_TRUE(platform_test::samePicture(shown, expected, "message-box-filled"));

    const ts::Point no = noButton(painted).center();
    ASSERT_TRUE(input_->click(area.x + origin.x + no.x, area.y + origin.y + no.y));
    EXPECT_EQ(box.answer(), platform::IDNO);
}

}  // namespace
