// The image button's states on the display-free backend, driven with injected pointer input:
// hover, press and release, leaving and coming back, the right button, the cut-out shape, a
// picture that does not fit in memory and clean destruction. The pictures themselves are checked on an X
// server (image_button_test).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/LumoraImageButton.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/null/null_backend.h"
#include "platform/window.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/memory_limit.h"
#include "tests/support/temp_dir.h"

namespace bitmap_tests {
namespace {

using platform::null::Button;

constexpr int kSide = 21;
constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uintptr_t kNormal = 1, kHover = 2, kPressed = 3;

std::vector<std::intptr_t> gCommands;
int gParentPresses = 0;

std::intptr_t parentProc(platform::WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                         std::intptr_t lParam)
{
    if (message == platform::WM_COMMAND) {
        gCommands.push_back(wParam);
        return 0;
    }
    if (message == platform::WM_LBUTTONDOWN)
        ++gParentPresses;
    return platform::defWindowProc(window, message, wParam, lParam);
}

// A disc on a magenta background: the disc is the button, the corners are cut away.
std::vector<std::uint8_t> discPicture(std::uint32_t colour)
{
    std::vector<std::uint32_t> pixels;
    const int c = kSide / 2;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels.push_back((x - c) * (x - c) + (y - c) * (y - c) <= c * c ? colour : kMagenta);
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

class ImageButtonStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::null::install();
        ASSERT_TRUE(platform::initialize());
        ASSERT_TRUE(writeFile(dir_.file("btnN.BMP"), discPicture(0xC81E1E)));
        ASSERT_TRUE(writeFile(dir_.file("btnH.BMP"), discPicture(0x1EC81E)));
        ASSERT_TRUE(writeFile(dir_.file("btnP.BMP"), discPicture(0x1E1EC8)));
        if (!platform::getClassInfo("ButtonStateParent", nullptr)) {
            platform::WindowClass parentClass;
            parentClass.windowProc = parentProc;
            parentClass.className = "ButtonStateParent";
            ASSERT_NE(platform::registerClass(parentClass), 0);
        }
        lumora::registerImageButtonClass();
        parent_ = platform::createWindow(0, "ButtonStateParent", "button states",
                                         platform::WS_POPUP | platform::WS_VISIBLE, 100, 100, 200, 150, 0, 0,
                                         nullptr);
        ASSERT_NE(parent_, 0u);
        objectsBefore_ = lumora::liveDrawingObjects();
        gCommands.clear();
        gParentPresses = 0;
        moveTo(5, 5);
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
    static platform::Point onScreen(platform::WindowHandle window, int x, int y)
    {
        platform::Point p{x, y};
        platform::clientToScreen(window, &p);
        return p;
    }
    static void moveTo(platform::Point p)
    {
        platform::null::injectPointerMove(p.x, p.y);
        pump();
    }
    static void moveTo(int x, int y) { moveTo(platform::Point{x, y}); }
    static void press(Button button = Button::Left)
    {
        platform::null::injectButton(button, true);
        pump();
    }
    static void release(Button button = Button::Left)
    {
        platform::null::injectButton(button, false);
        pump();
    }
    static void click(platform::Point p)
    {
        moveTo(p);
        press();
        release();
    }
    static std::uintptr_t state(platform::WindowHandle button)
    {
        return platform::getProp(button, HOVERMODE);
    }

    TempDir dir_;
    platform::WindowHandle parent_ = 0;
    std::size_t objectsBefore_ = 0;
};

TEST_F(ImageButtonStateTest, TakesThePictureSizeAndShapeWhereItWasPlaced)
{
    const int shapesBefore = platform::null::counters().shapesSet;
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 7);
    ASSERT_NE(button, 0u);
    platform::Rect rect;
    ASSERT_TRUE(platform::getClientRect(button, &rect));
    EXPECT_EQ(rect.right, kSide);
    EXPECT_EQ(rect.bottom, kSide);
    EXPECT_EQ(state(button), kNormal);
    const platform::null::WindowRecord* native = platform::null::windowRecord(button);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->x, 40);
    EXPECT_EQ(native->y, 30);
    EXPECT_TRUE(native->shaped);
    EXPECT_FALSE(native->shape.empty());
    EXPECT_EQ(platform::null::counters().shapesSet, shapesBefore + 1);
}

TEST_F(ImageButtonStateTest, HoverPressAndReleasePostOneCommandAndRepaintEachState)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 4242);
    const platform::Point centre = onScreen(button, kSide / 2, kSide / 2);
    const int putsBefore = platform::null::counters().pixelPuts;

    moveTo(centre);
    EXPECT_EQ(state(button), kHover);
    EXPECT_EQ(platform::getCapture(), button) << "hovering captures, to see the pointer leave";
    press();
    EXPECT_EQ(state(button), kPressed);
    EXPECT_TRUE(gCommands.empty()) << "a press alone posts nothing";
    release();
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{4242}));
    EXPECT_EQ(state(button), kNormal);
    EXPECT_EQ(platform::getCapture(), 0u);
    EXPECT_EQ(platform::null::counters().pixelPuts, putsBefore + 3) << "hover, pressed and normal pictures";
}

TEST_F(ImageButtonStateTest, ADoubleClickPostsTwoCommands)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 21);
    const platform::Point centre = onScreen(button, kSide / 2, kSide / 2);
    click(centre);
    click(centre);
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{21, 21}));
}

TEST_F(ImageButtonStateTest, PressMoveOutAndReleasePostsNothing)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 5);
    moveTo(onScreen(button, kSide / 2, kSide / 2));
    press();
    ASSERT_EQ(state(button), kPressed);
    moveTo(onScreen(button, kSide + 30, kSide + 30));
    EXPECT_EQ(state(button), kNormal);
    EXPECT_EQ(platform::getCapture(), 0u);
    release();
    EXPECT_TRUE(gCommands.empty());
}

TEST_F(ImageButtonStateTest, LeavingUpAndLeftUnderTheCaptureReadsAsOutside)
{
    // Negative client coordinates arrive as large unsigned ones and must not count as inside.
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 5);
    moveTo(onScreen(button, kSide / 2, kSide / 2));
    ASSERT_EQ(state(button), kHover);
    moveTo(onScreen(button, -3, kSide / 2));
    EXPECT_EQ(state(button), kNormal);
}

TEST_F(ImageButtonStateTest, MovingBackInWithTheButtonDownPressesAgain)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 8);
    const platform::Point centre = onScreen(button, kSide / 2, kSide / 2);
    moveTo(centre);
    press();
    moveTo(onScreen(button, kSide + 30, kSide / 2));
    ASSERT_EQ(state(button), kNormal);
    moveTo(centre);
    EXPECT_EQ(state(button), kPressed) << "entering with the left button down shows the pressed picture";
    release();
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{8}));
}

TEST_F(ImageButtonStateTest, APressElsewhereThatEntersClicksOnRelease)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 13);
    moveTo(onScreen(button, kSide + 30, kSide / 2));
    press();
    EXPECT_EQ(gParentPresses, 1);
    moveTo(onScreen(button, kSide / 2, kSide / 2));
    EXPECT_EQ(state(button), kPressed);
    release();
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{13}));
}

TEST_F(ImageButtonStateTest, TheRightButtonShowsPressedButNeverClicks)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 10);
    moveTo(onScreen(button, kSide + 30, kSide / 2));
    press(Button::Right);
    moveTo(onScreen(button, kSide / 2, kSide / 2));
    EXPECT_EQ(state(button), kPressed);
    release(Button::Right);
    EXPECT_TRUE(gCommands.empty());
    EXPECT_EQ(state(button), kPressed) << "a right-button release changes nothing";
}

TEST_F(ImageButtonStateTest, ClickOnACutAwayCornerReachesTheParent)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 6);
    click(onScreen(button, 1, 1));
    EXPECT_EQ(gParentPresses, 1);
    EXPECT_TRUE(gCommands.empty());
    EXPECT_EQ(state(button), kNormal);
}

TEST_F(ImageButtonStateTest, TwoButtonsOfOnePrefixReportTheirOwnIds)
{
    const platform::WindowHandle first = makeButton(dir_.file("btn"), 11, 20, 20);
    const platform::WindowHandle second = makeButton(dir_.file("btn"), 12, 120, 20);
    for (platform::WindowHandle button : {second, first}) {
        click(onScreen(button, kSide / 2, kSide / 2));
        moveTo(5, 5);
    }
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{12, 11}));
}

TEST_F(ImageButtonStateTest, WithoutPicturesItKeepsItsSizeAndStillClicks)
{
    const platform::WindowHandle button = makeButton(dir_.file("missing"), 9);
    ASSERT_NE(button, 0u);
    platform::Rect rect;
    ASSERT_TRUE(platform::getClientRect(button, &rect));
    EXPECT_EQ(rect.right, 60);
    EXPECT_EQ(rect.bottom, 50);
    EXPECT_EQ(platform::getProp(button, BUTTONRGN), 0u) << "no shape without a picture";
    const platform::Point centre = onScreen(button, 30, 25);
    moveTo(centre);
    EXPECT_EQ(state(button), kNormal) << "no hover state without a hit-test region";
    click(centre);
    EXPECT_EQ(gCommands, (std::vector<std::intptr_t>{9}));
}

// A normal picture whose copy does not fit in memory: creation still answers 0 and gives a
// rectangular button without pictures, where it used to end the process with std::bad_alloc.
// The child starts afresh and runs this test up to the limit.
TEST_F(ImageButtonStateTest, APictureThatDoesNotFitInMemoryGivesAPlainButton)
{
    if (!LUMORA_ALLOCATION_FAILURE_THROWS)
        GTEST_SKIP() << "no allocation failure to provoke: the address sanitizer ends the process, "
                        "and Windows has no address-space limit";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(writeFile(dir_.file("hugeN.BMP"), hugeRlePicture()));
    EXPECT_EXIT(
        {
            if (!limitAddressSpace(160u << 20))
                std::exit(2);
            const platform::WindowHandle button = makeButton(dir_.file("huge"), 4);
            platform::Rect rect;
            const platform::MemoryDc* normal =
                lumora::findMemoryContext(HGDIOBJ(platform::getProp(button, NORMALBMP)));
            const bool plain = button != 0 && platform::getClientRect(button, &rect) && rect.right == 60 &&
                               rect.bottom == 50 && platform::getProp(button, BUTTONRGN) == 0 &&
                               state(button) == kNormal && normal != nullptr && normal->pixels.empty();
            std::exit(plain ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ImageButtonStateTest, DestructionRemovesEveryPropertyAndFreesItsObjects)
{
    const platform::WindowHandle button = makeButton(dir_.file("btn"), 3);
    ASSERT_GT(lumora::liveDrawingObjects(), objectsBefore_);
    EXPECT_TRUE(platform::destroyWindow(button));
    for (const char* property : {NORMALBMP, HOVERBMP, PRESSBMP, HOVERMODE, BUTTONRGN})
        EXPECT_EQ(platform::getProp(button, property), 0u) << property;
    EXPECT_EQ(lumora::liveDrawingObjects(), objectsBefore_);
}

}  // namespace
}  // namespace bitmap_tests
