// The sizes of a window's icon without a display: the pictures an icon file holds are taken
// largest first, a size beyond the bounds of a window icon is left out rather than failing the
// file, every size reaches the window manager, and the cursor size follows the desktop's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cursor.h"
#include "platform/display.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/null/null_backend.h"
#include "platform/window.h"

namespace {

using namespace platform;

// A picture of a single colour, so that comparing pictures shows by the colour which source each
// one came from, even among equal sizes.
null::IconPicture square(int side, std::uint32_t colour)
{
    return null::IconPicture{side, side,
                             std::vector<std::uint32_t>(std::size_t(side) * std::size_t(side), colour)};
}

class WindowIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        null::install();
        null::reset();
        ASSERT_TRUE(initialize());
    }

    // The icon pictures a top-level window of a class with this icon hands the window manager.
    static std::vector<null::IconPicture> windowIcon(IconHandle icon, IconHandle smallIcon)
    {
        // A test may call this twice, and a class name already registered is refused, so a running
        // number makes each name new. The string has to outlive its uses, because the class holds
        // just a pointer to its characters.
        static int classes = 0;
        const std::string name = "IconWindow" + std::to_string(++classes);
        WindowClass cls;
        cls.windowProc = defWindowProc;
        cls.className = name.c_str();
        cls.icon = icon;
        cls.smallIcon = smallIcon;
        if (registerClass(cls) == 0)
            return {};
        const WindowHandle window =
            createWindow(0, name.c_str(), "icon", WS_POPUP, 0, 0, 50, 40, 0, 0, nullptr);
        const null::WindowRecord* record = null::windowRecord(window);
        // The pictures are copied out while the window exists, since the record belongs to the
        // backend and is about the window destroyed next.
        std::vector<null::IconPicture> pictures =
            record != nullptr ? record->icon : std::vector<null::IconPicture>{};
        destroyWindow(window);
        return pictures;
    }
};

TEST_F(WindowIconTest, AnIconFileGivesTheWindowEverySizeLargestFirst)
{
    // The file lists 16, 300, 48 and 32 in that order. The 300 is beyond the bounds, and the rest
    // must come out sorted as 48, 32, 16.
    null::addIconFile("app.icon", {square(16, 0xFF112233), square(300, 0xFF445566), square(48, 0xFF778899),
                                   square(32, 0xFFAABBCC)});
    const int setBefore = null::counters().iconsSet;
    const IconHandle icon = loadIconFromFile("app.icon");
    ASSERT_NE(icon, 0u) << "a size too large is left out, not fatal";
    int width = 0, height = 0;
    ASSERT_TRUE(getCursorSize(icon, &width, &height));
    EXPECT_EQ(width, 48) << "the icon's own size is its largest";
    EXPECT_EQ(windowIcon(icon, icon),
              (std::vector<null::IconPicture>{square(48, 0xFF778899), square(32, 0xFFAABBCC),
                                              square(16, 0xFF112233)}))
        << "the small icon, the same icon, is not listed twice";
    // All sizes go to the window manager in one call, so the count rises by one and not by three.
    EXPECT_EQ(null::counters().iconsSet, setBefore + 1);
    EXPECT_TRUE(destroyIcon(icon));
}

TEST_F(WindowIconTest, SizesBeyondTheBoundsOfAnIconAreLeftOut)
{
    // Four 256² pictures are all one icon may hold; the fifth and a 300² one are left out.
    null::addIconFile("many.icon", {square(256, 1), square(256, 2), square(300, 3), square(256, 4),
                                    square(256, 5), square(256, 6)});
    const IconHandle many = loadIconFromFile("many.icon");
    ASSERT_NE(many, 0u);
    const std::vector<null::IconPicture> pictures = windowIcon(many, 0);
    ASSERT_EQ(pictures.size(), 4u);
    EXPECT_EQ(pictures.front(), square(256, 1)) << "of equal sizes, the first";
    EXPECT_EQ(pictures.back(), square(256, 5));
    EXPECT_TRUE(destroyIcon(many));

    // The second picture claims 20 by 20, which needs 400 pixels, but has three. With both left
    // out nothing remains, and the load fails.
    null::addIconFile("huge.icon", {square(300, 1), null::IconPicture{20, 20, {1, 2, 3}}});
    EXPECT_EQ(loadIconFromFile("huge.icon"), 0u) << "no size a window icon can use";
    EXPECT_EQ(loadIconFromFile("absent.icon"), 0u);
}

TEST_F(WindowIconTest, AnIconAndASmallIconAreBothListed)
{
    const std::vector<std::uint32_t> big(32 * 32, 0xFF0000FF);
    const std::vector<std::uint32_t> little(16 * 16, 0xFF00FF00);
    // The images just point at the pixels, so both vectors must live until the icons are made.
    const IconImage sizes[] = {{32, 32, big.data()}, {16, 16, little.data()}};
    const IconHandle icon = createIconFromImages(sizes, 2);
    const IconHandle smallIcon = createIconFromPixels(16, 16, little.data());
    ASSERT_NE(icon, 0u);
    // The 16 by 16 picture appears twice, once from each icon. Equal pictures from two different
    // icons are both kept; the small icon is left out when it is the very same icon.
    EXPECT_EQ(windowIcon(icon, smallIcon),
              (std::vector<null::IconPicture>{square(32, 0xFF0000FF), square(16, 0xFF00FF00),
                                              square(16, 0xFF00FF00)}));
    EXPECT_EQ(windowIcon(0, 0), std::vector<null::IconPicture>{});
    EXPECT_TRUE(destroyIcon(icon));
    EXPECT_TRUE(destroyIcon(smallIcon));

    // Together these claim 1024 * 1024 + 16 * 16 = 1048832 pixels, while the first buffer holds
    // 1024. The refusal must therefore come from the sizes alone, before any pixel is read.
    const IconImage tooMany[] = {{1024, 1024, big.data()}, {16, 16, little.data()}};
    EXPECT_EQ(createIconFromImages(tooMany, 2), 0u) << "more pixels together than one picture may hold";
    EXPECT_EQ(createIconFromImages(sizes, 0), 0u);
}

TEST_F(WindowIconTest, TheCursorSizeIsTheDesktopsElse32)
{
    // With no size set for the desktop, the answer is the default of 32.
    EXPECT_EQ(desktopCursorSize(), 32);
    null::setDesktopCursorSize(48);
    EXPECT_EQ(desktopCursorSize(), 48);
    // Replaces the 48 again, so that it does not carry over into another test.
    null::setDesktopCursorSize(0);
}

}  // namespace
