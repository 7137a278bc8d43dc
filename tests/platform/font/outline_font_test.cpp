/*
 * Opens a bold sans-serif face through the system's font matching and checks the outlines it
 * gives. Contours are judged by their signed areas, and metrics by broad limits in em units, so
 * the tests do not depend on the exact shapes of one font. A second face opened with an escapement
 * is compared point by point with the upright one.
 */
#include "platform/font/outline_font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using platform::FontRequest;
using platform::GlyphOutline;
using platform::OutlineFont;

// Shoelace formula over the points from begin up to but not including end, with the last point
// joined back to the first. The sign gives the direction of turn: the unit square (0,0), (1,0),
// (1,1), (0,1) gives 2 / 2 = 1, and -1 when walked the other way.
double signedArea(const GlyphOutline& g, std::size_t begin, std::size_t end)
{
    double twice = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        const auto& a = g.points[i];
        const auto& b = g.points[i + 1 < end ? i + 1 : begin];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

// Each entry of contourEnds is the index after a contour's last point, and so also the start of
// the next contour. Ends of 4 and 8 mean points 0 to 3 and 4 to 7.
std::vector<double> contourAreas(const GlyphOutline& g)
{
    std::vector<double> areas;
    std::size_t begin = 0;
    for (std::size_t end : g.contourEnds) {
        areas.push_back(signedArea(g, begin, end));
        begin = end;
    }
    return areas;
}

FontRequest boldRequest()
{
    FontRequest request;
    request.weight = 700;
    return request;
}

class OutlineFontTest : public testing::Test {
protected:
    void SetUp() override
    {
        font_ = OutlineFont::open(boldRequest());
        ASSERT_TRUE(font_) << "no scalable outline font for sans-serif (is fonts-dejavu-core installed?)";
    }

    // Uses EXPECT because GoogleTest's fatal assertions need a function returning void. After a
    // failure the test goes on with whatever the outline holds.
    GlyphOutline glyph(unsigned char code) const
    {
        GlyphOutline g;
        EXPECT_TRUE(font_->glyph(code, g)) << "code " << int(code);
        return g;
    }

    std::unique_ptr<OutlineFont> font_;
};

TEST_F(OutlineFontTest, ChoosesABoldUprightSansSerifFace)
{
    EXPECT_TRUE(font_->bold()) << font_->match().family << " " << font_->match().style;
    EXPECT_GE(font_->match().weight, 700);
    EXPECT_FALSE(font_->slanted());
    EXPECT_FALSE(font_->match().file.empty());
    EXPECT_GT(font_->unitsPerEm(), 0);
}

TEST_F(OutlineFontTest, ItalicRequestGivesASlantedBoldFace)
{
    FontRequest request = boldRequest();
    request.italic = true;
    request.underline = true;
    const auto italic = OutlineFont::open(request);
    ASSERT_TRUE(italic);
    EXPECT_TRUE(italic->slanted());
    EXPECT_TRUE(italic->bold());
    EXPECT_TRUE(italic->request().underline);
}

TEST_F(OutlineFontTest, LetterOHasAnOuterContourAndAHoleOfOppositeTurn)
{
    const GlyphOutline o = glyph('O');
    const std::vector<double> areas = contourAreas(o);
    ASSERT_EQ(areas.size(), 2u);
    // The product is negative only when the two areas have opposite signs. Which contour comes
    // first and which way it turns may differ between fonts, so neither is fixed.
    EXPECT_LT(areas[0] * areas[1], 0.0) << areas[0] << " " << areas[1];
    // Em units: a capital O covers a good part of the em square, and no more.
    const double outer = std::fmax(std::fabs(areas[0]), std::fabs(areas[1]));
    EXPECT_GT(outer, 0.2);
    EXPECT_LT(outer, 1.0);
    EXPECT_EQ(o.contourEnds.back(), o.points.size());
}

TEST_F(OutlineFontTest, MetricsAreInEmUnits)
{
    const GlyphOutline a = glyph('A');
    EXPECT_GT(a.advanceX, 0.4);
    EXPECT_LT(a.advanceX, 1.2);
    EXPECT_EQ(a.advanceY, 0.0);
    EXPECT_NEAR(a.minY, 0.0, 0.01);  // sits on the baseline
    EXPECT_GT(a.maxY, 0.6);
    EXPECT_LT(a.maxY, 1.0);
    // The stated box must enclose every point of the outline.
    for (const auto& p : a.points) {
        EXPECT_GE(p.x, a.minX);
        EXPECT_LE(p.x, a.maxX);
        EXPECT_GE(p.y, a.minY);
        EXPECT_LE(p.y, a.maxY);
    }

    // A space draws nothing, so it has no contours and a box of no width, but it still moves the
    // pen.
    const GlyphOutline space = glyph(' ');
    EXPECT_TRUE(space.points.empty());
    EXPECT_TRUE(space.contourEnds.empty());
    EXPECT_GT(space.advanceX, 0.1);
    EXPECT_EQ(space.maxX - space.minX, 0.0);
}

TEST_F(OutlineFontTest, HighCodesFollowTheAnsiCodePage)
{
    // 0x80 is the euro sign, a glyph of its own; 0x81 is undefined and shows the
    // face's missing-glyph box, as a control code does.
    const GlyphOutline euro = glyph(0x80);
    const GlyphOutline undefined = glyph(0x81);
    const GlyphOutline control = glyph(0x01);
    // Both outlines must hold points, or the comparisons of their sizes would say nothing about
    // the glyphs.
    ASSERT_FALSE(euro.points.empty());
    ASSERT_FALSE(undefined.points.empty());
    EXPECT_NE(euro.points.size(), undefined.points.size());
    EXPECT_EQ(undefined.points.size(), control.points.size());
    EXPECT_EQ(undefined.advanceX, control.advanceX);
    // 0xE9 is e with acute: the e and the accent.
    EXPECT_EQ(glyph(0xE9).contourEnds.size(), glyph('e').contourEnds.size() + 1);
}

TEST_F(OutlineFontTest, EscapementTurnsOutlinesAndAdvance)
{
    FontRequest request = boldRequest();
    // Escapement counts tenths of a degree, so 900 is a quarter turn.
    request.escapement = 900;
    const auto turned = OutlineFont::open(request);
    ASSERT_TRUE(turned);
    const GlyphOutline upright = glyph('A');
    GlyphOutline rotated;
    ASSERT_TRUE(turned->glyph('A', rotated));
    ASSERT_EQ(rotated.points.size(), upright.points.size());
    // A quarter turn counter-clockwise: (x, y) becomes (-y, x).
    for (std::size_t i = 0; i < upright.points.size(); ++i) {
        EXPECT_NEAR(rotated.points[i].x, -upright.points[i].y, 1e-12);
        EXPECT_NEAR(rotated.points[i].y, upright.points[i].x, 1e-12);
    }
    EXPECT_NEAR(rotated.advanceX, 0.0, 1e-12);
    EXPECT_NEAR(rotated.advanceY, upright.advanceX, 1e-12);
    // The box turns with the outline. As x becomes -y, the smallest new x comes from the largest
    // old y: a top at 0.7 gives a minX of -0.7. The largest new y is the old maxX.
    EXPECT_NEAR(rotated.minX, -upright.maxY, 1e-12);
    EXPECT_NEAR(rotated.maxY, upright.maxX, 1e-12);
}

}  // namespace
