// The API's own rules of window creation, which the core and the Windows implementation both
// follow: default places and sizes, the captionless full-screen window, the WM_CREATE record,
// and names compared without regard to case.
#include <gtest/gtest.h>

#include <string>

#include "platform/messages.h"
#include "platform/rules/name_folding.h"
#include "platform/rules/window_creation.h"

namespace {

using namespace platform;

// The edges are left, top, right and bottom, so the monitor measures 1280 × 1024. Its corner
// differs from (0, 0) so that a default place taken from the screen's origin would show up.
constexpr Rect kMonitor{100, 50, 1380, 1074};  // a primary monitor not at the screen's origin
// The two styles differ only in the caption, which decides whether a window that covers the
// monitor becomes full-screen.
constexpr std::uint32_t kFramed = WS_POPUP | WS_CAPTION;
constexpr std::uint32_t kBare = WS_POPUP;
constexpr std::uint32_t kExStyle = 0x8;

struct PlacementCase {
    const char* name;
    std::uint32_t style;
    std::int32_t x, y, width, height;
    rules::Placement expected;
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// Each field is compared on its own, so a failure names the one that is wrong.
TEST_P(PlacementTest, OpensWhereTheApiSays)
{
    const PlacementCase& c = GetParam();
    const rules::Placement p = rules::placeWindow(c.style, c.x, c.y, c.width, c.height, kMonitor);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
    EXPECT_EQ(p.fullScreen, c.expected.fullScreen);
}

// A default x also discards y, so the 7 gives way to the monitor's top at 50, and a default width
// also discards the height of 5 for 640 × 480. Full screen needs all four edges covered: 0 to 2000
// by 0 to 1500 contains the monitor and is trimmed to it, while a height of 1023 ends at 1073, one
// short of 1074.
INSTANTIATE_TEST_SUITE_P(
    Rules, PlacementTest,
    ::testing::Values(
        PlacementCase{"AsAsked", kFramed, 10, 20, 300, 200, {10, 20, 300, 200, false}},
        PlacementCase{"DefaultPlaceIsTheMonitorsCorner",
                      kFramed,
                      CW_USEDEFAULT,
                      7,
                      300,
                      200,
                      {100, 50, 300, 200, false}},
        PlacementCase{
            "DefaultYAloneIsTheMonitorsTop", kFramed, 10, CW_USEDEFAULT, 300, 200, {10, 50, 300, 200, false}},
        PlacementCase{"DefaultSize", kFramed, 10, 20, CW_USEDEFAULT, 5, {10, 20, 640, 480, false}},
        PlacementCase{"NegativeSizeIsEmpty", kFramed, 10, 20, -5, -1, {10, 20, 0, 0, false}},
        PlacementCase{
            "ChildDefaultsAreZero", WS_CHILD, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, {0, 0, 0, 0, false}},
        PlacementCase{
            "CaptionlessCoveringIsFullScreen", kBare, 100, 50, 1280, 1024, {100, 50, 1280, 1024, true}},
        PlacementCase{"CaptionlessLargerIsFullScreenOnTheMonitor",
                      kBare,
                      0,
                      0,
                      2000,
                      1500,
                      {100, 50, 1280, 1024, true}},
        PlacementCase{
            "CaptionlessShortOfAnEdgeIsNot", kBare, 100, 50, 1280, 1023, {100, 50, 1280, 1023, false}},
        PlacementCase{
            "ACaptionIsNeverFullScreen", kFramed, 100, 50, 1280, 1024, {100, 50, 1280, 1024, false}},
        PlacementCase{"AChildIsNeverFullScreen", WS_CHILD, 0, 0, 5000, 5000, {0, 0, 5000, 5000, false}}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return std::string(param.param.name); });

TEST(CreateStructTest, TellsThePlacedWindow)
{
    // Only the address matters: the record must carry the caller's pointer through unchanged.
    int params = 0;
    // The request covers the monitor and has no caption, so it is placed at (100, 50) with 1280 ×
    // 1024. The record must show these numbers and not the 0 and 4000 asked for.
    const rules::Placement placed = rules::placeWindow(kBare, 0, 0, 4000, 4000, kMonitor);
    const CreateStruct create =
        rules::createStructFor(kExStyle, "Cls", "Title", kBare, placed, 9, 3, &params);
    EXPECT_EQ(create.createParams, &params);
    EXPECT_EQ(create.parent, 9u);
    EXPECT_EQ(create.id, 3u);
    EXPECT_EQ(create.x, 100);
    EXPECT_EQ(create.width, 1280);
    EXPECT_EQ(create.height, 1024);
    EXPECT_EQ(create.style, kBare);
    EXPECT_STREQ(create.name, "Title");
    EXPECT_STREQ(create.className, "Cls");
    EXPECT_EQ(create.exStyle, kExStyle);
}

TEST(NameFoldingTest, IgnoresAsciiCaseOnly)
{
    EXPECT_EQ(rules::foldName("LumoraWindow"), rules::foldName("LUMORAwindow"));
    // The two last bytes are a capital letter in UTF-8 that has a lower-case form, yet they stay
    // as they are. Digits and signs are untouched as well.
    EXPECT_EQ(rules::foldName("Ab_1-\xC3\x84"), "ab_1-\xC3\x84") << "bytes above ASCII are kept";
    EXPECT_EQ(rules::foldName(""), "");
}

}  // namespace
