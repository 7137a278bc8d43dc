// The image button in a real window on a private X server, driven with XTest and checked from
// screenshots: the hover and pressed pictures and the cut-out shape as the server shows them.
// Its states alone are tested without a display (image_button_state_test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/LumoraImageButton.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/screenshot.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"
#include "tests/support/x_connection.h"
#include "tests/support/xtest_input.h"

namespace bitmap_tests {
namespace {

using testing_support::Rgb;

constexpr int kSide = 21;
constexpr std::uint32_t kMagenta = 0xFF00FF;
const Rgb kParentColour{20, 40, 60};
const Rgb kNormalColour{200, 30, 30};
const Rgb kHoverColour{30, 200, 30};
const Rgb kPressedColour{30, 30, 200};

// Commands and presses the parent receives.
std::vector<std::intptr_t> gCommands;
std::vector<std::intptr_t> gCommandLParams;
int gParentPresses = 0;

std::intptr_t parentProc(platform::WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                         std::intptr_t lParam)
{
    if (message == platform::WM_COMMAND) {
        gCommands.push_back(wParam);
        gCommandLParams.push_back(lParam);
        return 0;
    }
    if (message == platform::WM_LBUTTONDOWN)
        ++gParentPresses;
    return platform::defWindowProc(window, message, wParam, lParam);
}

// A disc on a magenta background: the disc is the button, the corners are cut away.
std::vector<std::uint8_t> discPicture(Rgb colour)
{
    std::vector<std::uint32_t> pixels;
    const int c = kSide / 2;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool inside = (x - c) * (x - c) + (y - c) * (y - c) <= c * c;
            pixels.push_back(inside ? std::uint32_t(colour.r) << 16 | std::uint32_t(colour.g) << 8 | colour.b
                                    : kMagenta);
        }
    return buildRgb24(kSide, kSide, pixels);
}

void pump()
{
    platform::Message m;
    while (platform::peekMessage(&m, 0, 0, 0, platform::PM_REMOVE)) {
        platform::translateMessage(&m);
        platform::dispatchMessage(&m);
    }
}

class ImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x_.ok());
        ASSERT_TRUE(input_.available());
        ASSERT_TRUE(x_.waitForWindowManager());
        ASSERT_TRUE(writeFile(dir_.file("btnN.BMP"), discPicture(kNormalColour)));
        ASSERT_TRUE(writeFile(dir_.file("btnH.BMP"), discPicture(kHoverColour)));
        ASSERT_TRUE(writeFile(dir_.file("btnP.BMP"), discPicture(kPressedColour)));
        if (!platform::getClassInfo("ButtonTestParent", nullptr)) {
            platform::WindowClass parentClass;
            parentClass.windowProc = parentProc;
            parentClass.background = platform::rgb(kParentColour.r, kParentColour.g, kParentColour.b);
            parentClass.className = "ButtonTestParent";
            ASSERT_NE(platform::registerClass(parentClass), 0);
        }
        lumora::registerImageButtonClass();
        parent_ = platform::createWindow(0, "ButtonTestParent", "button test",
                                         platform::WS_POPUP | platform::WS_VISIBLE, 100, 100, 200, 150, 0, 0,
                                         nullptr);
        ASSERT_NE(parent_, 0u);
        objectsBefore_ = lumora::liveDrawingObjects();
        gCommands.clear();
        gCommandLParams.clear();
        gParentPresses = 0;
        // Park the pointer away from every window.
        input_.moveTo(5, 5);
    }

    void TearDown() override
    {
        if (parent_ != 0)
            platform::destroyWindow(parent_);
        pump();
        EXPECT_EQ(lumora::liveDrawingObjects(), objectsBefore_)
            << "pictures, palettes or regions left behind";
    }

    platform::WindowHandle makeButton(const std::string& prefix, std::uint32_t id, int x = 40, int y = 30)
    {
        BmpType = prefix;
        const platform::WindowHandle button =
            platform::createWindow(0, SZHOVERCLASS, "", platform::WS_CHILD | platform::WS_VISIBLE, x, y, 60,
                                   50, parent_, id, nullptr);
        BmpType.clear();
        pump();
        return button;
    }

    // Screen position of a point of a window's client area.
    static testing_support::Point onScreen(platform::WindowHandle window, int x, int y)
    {
        platform::Point p{x, y};
        platform::clientToScreen(window, &p);
        return {p.x, p.y};
    }

    Rgb colourAt(testing_support::Point p)
    {
        const testing_support::Image image = testing_support::grabRect(x_.display(), {p.x, p.y, 1, 1});
        return image.pixel(0, 0);
    }

    // Pumps until the pixel at p shows `want` (screenshots are taken from our own connection).
    bool showsColour(testing_support::Point p, Rgb want)
    {
        return testing_support::waitUntil([&] {
            pump();
            return testing_support::colorDistance(colourAt(p), want) <= 8;
        });
    }

    bool stateBecomes(platform::WindowHandle button, std::uintptr_t state)
    {
        return testing_support::waitUntil([&] {
            pump();
            return platform::getProp(button, HOVERMODE) == state;
        });
    }

    // Pumps for a moment so that anything under way arrives.
    void settle()
    {
        testing_support::waitUntil(
            [] {
                pump();
                return false;
            },
            std::chrono::milliseconds(200));
    }

    TempDir dir_;
    testing_support::XConnection x_;
    testing_support::XTestInput input_{x_.display()};
    platform::WindowHandle parent_ = 0;
    std::size_t objectsBefore_ = 0;
};

TEST_F(ImageButtonTest, TakesThePictureSizeWhereItWasPlaced)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 7);
    ASSERT_NE(button, 0u);
    platform::Rect rect;
    platform::Rect parentRect;
    ASSERT_TRUE(platform::getWindowRect(button, &rect));
    ASSERT_TRUE(platform::getWindowRect(parent_, &parentRect));
    EXPECT_EQ(rect.right - rect.left, kSide);
    EXPECT_EQ(rect.bottom - rect.top, kSide);
    EXPECT_EQ(rect.left - parentRect.left, 40) << "the button stays where it was created";
    EXPECT_EQ(rect.top - parentRect.top, 30);
    EXPECT_EQ(platform::getProp(button, HOVERMODE), 1u);
    EXPECT_NE(platform::getProp(button, NORMALBMP), 0u);
    EXPECT_NE(platform::getProp(button, HOVERBMP), 0u);
    EXPECT_NE(platform::getProp(button, PRESSBMP), 0u);
    EXPECT_NE(platform::getProp(button, BUTTONRGN), 0u);

    EXPECT_TRUE(showsColour(onScreen(button, kSide / 2, kSide / 2), kNormalColour));
    EXPECT_TRUE(showsColour(onScreen(button, 0, 0), kParentColour)) << "key-coloured corners are cut away";
}

TEST_F(ImageButtonTest, HoverPressAndReleasePostOneCommand)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 4242);
    const testing_support::Point centre = onScreen(button, kSide / 2, kSide / 2);
    ASSERT_TRUE(showsColour(centre, kNormalColour));

    input_.moveTo(centre.x, centre.y);
    EXPECT_TRUE(stateBecomes(button, 2));
    EXPECT_TRUE(showsColour(centre, kHoverColour));

    input_.buttonPress(testing_support::kLeftButton);
    EXPECT_TRUE(stateBecomes(button, 3));
    EXPECT_TRUE(showsColour(centre, kPressedColour));
    EXPECT_TRUE(gCommands.empty()) << "a press alone posts nothing";

    input_.buttonRelease(testing_support::kLeftButton);
    EXPECT_TRUE(testing_support::waitUntil([] {
        pump();
        return !gCommands.empty();
    }));
    settle();
    ASSERT_EQ(gCommands.size(), 1u);
    EXPECT_EQ(gCommands[0], 4242);
    EXPECT_EQ(gCommandLParams[0], 0);
    EXPECT_EQ(platform::getProp(button, HOVERMODE), 1u);
    EXPECT_TRUE(showsColour(centre, kNormalColour)) << "after a click the normal picture shows";
}

TEST_F(ImageButtonTest, PressMoveOutAndReleasePostsNothing)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 5);
    const testing_support::Point centre = onScreen(button, kSide / 2, kSide / 2);
    ASSERT_TRUE(showsColour(centre, kNormalColour));
    input_.moveTo(centre.x, centre.y);
    ASSERT_TRUE(stateBecomes(button, 2));
    input_.buttonPress(testing_support::kLeftButton);
    ASSERT_TRUE(stateBecomes(button, 3));

    const testing_support::Point outside = onScreen(button, kSide + 30, kSide + 30);
    input_.moveTo(outside.x, outside.y);
    EXPECT_TRUE(stateBecomes(button, 1));
    EXPECT_TRUE(showsColour(centre, kNormalColour)) << "the normal picture shows once the pointer leaves";
    input_.buttonRelease(testing_support::kLeftButton);
    settle();
    EXPECT_TRUE(gCommands.empty());
}

TEST_F(ImageButtonTest, MovingBackInWithTheButtonDownPressesAgain)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 8);
    const testing_support::Point centre = onScreen(button, kSide / 2, kSide / 2);
    const testing_support::Point outside = onScreen(button, kSide + 30, kSide / 2);
    ASSERT_TRUE(showsColour(centre, kNormalColour));
    input_.moveTo(centre.x, centre.y);
    ASSERT_TRUE(stateBecomes(button, 2));
    input_.buttonPress(testing_support::kLeftButton);
    ASSERT_TRUE(stateBecomes(button, 3));
    input_.moveTo(outside.x, outside.y);
    ASSERT_TRUE(stateBecomes(button, 1));

    input_.moveTo(centre.x, centre.y);
    EXPECT_TRUE(stateBecomes(button, 3)) << "entering with the left button down shows the pressed picture";
    EXPECT_TRUE(showsColour(centre, kPressedColour));
    input_.buttonRelease(testing_support::kLeftButton);
    EXPECT_TRUE(testing_support::waitUntil([] {
        pump();
        return !gCommands.empty();
    }));
    settle();
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{8}));
}

TEST_F(ImageButtonTest, TheRightButtonShowsPressedButNeverClicks)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 10);
    const testing_support::Point centre = onScreen(button, kSide / 2, kSide / 2);
    ASSERT_TRUE(showsColour(centre, kNormalColour));
    // Pressed over the parent, away from the button.
    const testing_support::Point outside = onScreen(button, kSide + 30, kSide / 2);
    input_.moveTo(outside.x, outside.y);
    input_.buttonPress(testing_support::kRightButton);
    input_.moveTo(centre.x, centre.y);
    EXPECT_TRUE(stateBecomes(button, 3));
    EXPECT_TRUE(showsColour(centre, kPressedColour));
    input_.buttonRelease(testing_support::kRightButton);
    settle();
    EXPECT_TRUE(gCommands.empty());
    EXPECT_EQ(platform::getProp(button, HOVERMODE), 3u) << "a right-button release changes nothing";
}

TEST_F(ImageButtonTest, ClickOnACutAwayCornerReachesTheParent)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 6);
    const testing_support::Point corner = onScreen(button, 1, 1);
    ASSERT_TRUE(showsColour(onScreen(button, kSide / 2, kSide / 2), kNormalColour));
    input_.click(corner.x, corner.y);
    EXPECT_TRUE(testing_support::waitUntil([] {
        pump();
        return gParentPresses == 1;
    }));
    settle();
    EXPECT_TRUE(gCommands.empty());
    EXPECT_EQ(platform::getProp(button, HOVERMODE), 1u);
}

}  // namespace
}  // namespace bitmap_tests
