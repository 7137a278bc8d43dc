// What the image button tests share, on the null backend and on an X server alike: disc
// pictures cut out by magenta, a parent window that records the commands and presses it gets,
// buttons made from the pictures, and the check that destruction leaves no drawing object.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/window/LumoraImageButton.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "testing_support/image.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_dir.h"

namespace bitmap_tests {

constexpr int kSide = 21;
constexpr std::uint32_t kMagenta = 0xFF00FF;

// Commands and presses the parent receives.
inline std::vector<std::intptr_t> gCommands;
inline std::vector<std::intptr_t> gCommandLParams;
inline int gParentPresses = 0;

inline std::intptr_t recordingParentProc(platform::WindowHandle window, std::uint32_t message,
                                         std::intptr_t wParam, std::intptr_t lParam)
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

// A disc of colour (0xRRGGBB) on a magenta background: the disc is the button, the corners are
// cut away.
inline std::vector<std::uint8_t> discPicture(std::uint32_t colour)
{
    std::vector<std::uint32_t> pixels;
    const int c = kSide / 2;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels.push_back((x - c) * (x - c) + (y - c) * (y - c) <= c * c ? colour : kMagenta);
    return buildRgb24(kSide, kSide, pixels);
}

inline void pump()
{
    platform::Message m;
    while (platform::peekMessage(&m, 0, 0, 0, platform::PM_REMOVE)) {
        platform::translateMessage(&m);
        platform::dispatchMessage(&m);
    }
}

// The colours of the pictures and the parent the tests on a window system look for.
const testing_support::Rgb kParentColour{20, 40, 60};
const testing_support::Rgb kNormalColour{200, 30, 30};
const testing_support::Rgb kHoverColour{30, 200, 30};
const testing_support::Rgb kPressedColour{30, 30, 200};

inline std::uint32_t packed(testing_support::Rgb colour)
{
    return std::uint32_t(colour.r) << 16 | std::uint32_t(colour.g) << 8 | colour.b;
}

class ImageButtonFixture : public ::testing::Test {
protected:
    // The recording parent with the pictures in the colours above.
    void openColouredParent()
    {
        openParent(packed(kNormalColour), packed(kHoverColour), packed(kPressedColour),
                   platform::rgb(kParentColour.r, kParentColour.g, kParentColour.b));
    }

    // Writes the normal, hover and pressed pictures and opens the recording parent window at
    // (100, 100), 200 x 150.
    void openParent(std::uint32_t normal, std::uint32_t hover, std::uint32_t pressed,
                    platform::ColorRef background)
    {
        ASSERT_TRUE(writeFile(dir_.file("btnN.BMP"), discPicture(normal)));
        ASSERT_TRUE(writeFile(dir_.file("btnH.BMP"), discPicture(hover)));
        ASSERT_TRUE(writeFile(dir_.file("btnP.BMP"), discPicture(pressed)));
        if (!platform::getClassInfo("ButtonTestParent", nullptr)) {
            platform::WindowClass parentClass;
            parentClass.windowProc = recordingParentProc;
            parentClass.background = background;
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

    TempDir dir_;
    platform::WindowHandle parent_ = 0;
    std::size_t objectsBefore_ = 0;
};

}  // namespace bitmap_tests
