// The status bar as a person sees it: along the bottom of its parent, with its
// text and the separators of its parts.
#include <gtest/gtest.h>

#include <array>

#include "platform/core/status_bar_picture.h"
#include "platform/display.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/status_bar.h"
#include "platform/window.h"
#include "platform/x11/x11_platform.h"
#include "testing_support/testing_support.h"
#include "tests/platform/message_log.h"
#include "tests/platform/painted_box.h"

namespace {

using namespace platform;
using testing_support::Image;
using testing_support::Rgb;

// Both colours are compared exactly, with no tolerance: kFace against the bar's dominant colour,
// kShadow against single separator pixels.
const Rgb kFace{240, 240, 240};
const Rgb kShadow{160, 160, 160};

// Googletest builds a new fixture for each test, so each one starts with its own parent and bar,
// and parts or text set in one test don't carry over to the next.
class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(initialize()) << lastError();
        ASSERT_TRUE(x_.ok());
        parent_ = platform_test::createLoggingWindow("status parent", 400, 200);
        ASSERT_NE(parent_, 0u);
        bar_ = createStatusWindow(WS_CHILD | WS_VISIBLE, "Percorso file", parent_, 0x7712);
        ASSERT_NE(bar_, 0u);
    }
    // Only the parent is destroyed here, because the bar is its WS_CHILD window and goes with it.
    void TearDown() override { destroyWindow(parent_); }
    // The bar on the screen, once it has been painted.
    Image shownBar(const std::function<bool(const Image&)>& ready)
    {
        Image image;
        // Each round grabs the window afresh, and an empty grab never reaches `ready`, which may
        // read pixels. The result of the wait isn't checked: if `ready` never held, the last grab
        // is returned and the caller's own expectations judge it.
        platform_test::pumpUntil([&] {
            image = testing_support::grabWindow(x_.display(), x11::nativeWindow(bar_));
            return !image.empty() && ready(image);
        });
        return image;
    }
    testing_support::XConnection x_;
    WindowHandle parent_ = 0;
    WindowHandle bar_ = 0;
};

TEST_F(StatusBarTest, LiesAlongTheBottomAndShowsItsText)
{
    EXPECT_EQ(getParent(bar_), parent_);
    EXPECT_EQ(getDlgCtrlID(bar_), 0x7712u);
    Rect parentRect, barRect;
    ASSERT_TRUE(getWindowRect(parent_, &parentRect));
    ASSERT_TRUE(getWindowRect(bar_, &barRect));
    EXPECT_EQ(barRect.left, parentRect.left);
    EXPECT_EQ(barRect.right, parentRect.right);
    EXPECT_EQ(barRect.bottom, parentRect.bottom);
    EXPECT_GE(barRect.bottom - barRect.top, 18);
    EXPECT_LE(barRect.bottom - barRect.top, 40);

    // Background alone can't end the wait: the face (240) and the separator shade (160) are both
    // lighter than the limit of 100, so the dark pixels counted are those of the text.
    const Image image = shownBar([](const Image& i) {
        return testing_support::countPixels(i, testing_support::darkerThan(100)) > 20;
    });
    // Dark text on the button face, at the left end only.
    EXPECT_EQ(testing_support::dominantColor(image, image.bounds()), kFace);
    auto text = testing_support::boundingBox(image, testing_support::darkerThan(100));
    ASSERT_TRUE(text.has_value());
    EXPECT_LT(text->x, 10);
    EXPECT_GT(text->width, 40);
    EXPECT_LT(text->right(), 150);
}

TEST_F(StatusBarTest, PartsAreDrawnWithSeparators)
{
    // Each entry is the right edge of a part, in pixels from the bar's left, and -1 runs to the
    // bar's end. On the 400 pixel wide bar the parts cover 0-100, 100-250 and 250-400.
    const std::array<std::int32_t, 3> edges{100, 250, -1};
    EXPECT_EQ(sendMessage(bar_, SB_SETPARTS, 3, reinterpret_cast<std::intptr_t>(edges.data())), 1);
    std::array<std::int32_t, 4> back{};
    // The buffer has room for four, but the return value is the number of parts that exist.
    EXPECT_EQ(sendMessage(bar_, SB_GETPARTS, 4, reinterpret_cast<std::intptr_t>(back.data())), 3);
    EXPECT_EQ(back[0], 100);
    EXPECT_EQ(back[2], -1);
    // Parts are indexed from 0, so this is the middle one; part 0 keeps the text given at
    // creation.
    EXPECT_EQ(sendMessage(bar_, SB_SETTEXT, 1, reinterpret_cast<std::intptr_t>("Parte due")), 1);

    // A separator takes the last column of its part, edge - 1: 99 for edge 100 and 249 for edge
    // 250. The part that runs to the end has none, so column 399 stays clear.
    auto separatorAt = [](const Image& i, int x) { return i.pixel(x, i.height() / 2) == kShadow; };
    const Image image = shownBar([&](const Image& i) { return separatorAt(i, 99) && separatorAt(i, 249); });
    EXPECT_TRUE(separatorAt(image, 99));
    EXPECT_TRUE(separatorAt(image, 249));
    EXPECT_FALSE(separatorAt(image, 399));
    // The second part's text starts after the first separator.
    const testing_support::Rect second{100, 0, 150, image.height()};
    EXPECT_GT(testing_support::countPixels(image, second, testing_support::darkerThan(100)), 20);

    // Pixel for pixel the picture the core paints for every window system (the display-free
    // backend keeps the same one).
    const Picture painted = core::paintStatusBar({edges.begin(), edges.end()}, {"Percorso file", "Parte due"},
                                                 image.width(), image.height(), 1);
    EXPECT_EQ(testing_support::differenceCount(image, platform_test::imageOf(painted)), 0);
}

TEST_F(StatusBarTest, BadPartListsAreRefusedAndChangeNothing)
{
    const std::array<std::int32_t, 1> edges{120};
    // One valid part is set first, so that a refused call that altered the list would show up in
    // the count read below.
    ASSERT_EQ(sendMessage(bar_, SB_SETPARTS, 1, reinterpret_cast<std::intptr_t>(edges.data())), 1);
    EXPECT_EQ(sendMessage(bar_, SB_SETPARTS, 2, 0), 0);
    EXPECT_EQ(sendMessage(bar_, SB_SETPARTS, -1, reinterpret_cast<std::intptr_t>(edges.data())), 0);
    // `edges` holds a single element, so a count over the limit has to be refused before the array
    // is read.
    EXPECT_EQ(
        sendMessage(bar_, SB_SETPARTS, kMaxStatusParts + 1, reinterpret_cast<std::intptr_t>(edges.data())),
        0);
    // With no buffer, SB_GETPARTS only reports the count.
    EXPECT_EQ(sendMessage(bar_, SB_GETPARTS, 0, 0), 1);
    // Zero parts is allowed: the whole bar is one part again.
    EXPECT_EQ(sendMessage(bar_, SB_SETPARTS, 0, 0), 1);
    // An undivided bar reports 0 parts, not 1.
    EXPECT_EQ(sendMessage(bar_, SB_GETPARTS, 0, 0), 0);
    EXPECT_EQ(sendMessage(bar_, SB_SETTEXT, 300, reinterpret_cast<std::intptr_t>("x")), 1);
}

TEST_F(StatusBarTest, NeedsAParent)
{
    EXPECT_EQ(createStatusWindow(WS_CHILD | WS_VISIBLE, "x", 0, 1), 0u);
    // A nonzero handle that names no window is refused just as 0 is.
    EXPECT_EQ(createStatusWindow(WS_CHILD | WS_VISIBLE, "x", 9999, 1), 0u);
}

}  // namespace
