// Only a regular face installed: a bold request gets it thickened, an italic one slanted.
#include "platform/font/outline_font.h"

#include "tests/platform/font/fontconfig_file.h"

#include <gtest/gtest.h>

namespace {

using platform::FontRequest;
using platform::GlyphOutline;
using platform::OutlineFont;

// Points fontconfig at the test's own configuration. This is done in SetUpTestSuite, which runs
// once before the first test body, because the setting has to be in place before a face is opened.
class SyntheticFace : public testing::Test {
protected:
    static void SetUpTestSuite() { text_test::useFontconfigFile(LUMORA_TEST_FONTS_CONF); }
};

TEST_F(SyntheticFace, BoldRequestEmboldensTheRegularFace)
{
    FontRequest regular;
    const auto plain = OutlineFont::open(regular);
    ASSERT_TRUE(plain);
    // The premise of the test: the face found must not be bold already, or there would be nothing
    // to thicken.
    ASSERT_FALSE(plain->bold()) << plain->match().file;

    FontRequest boldRequest;
    boldRequest.weight = 700;
    const auto bold = OutlineFont::open(boldRequest);
    ASSERT_TRUE(bold);
    // The same file serves both requests, so the boldness is made from the regular face and not
    // taken from another one.
    EXPECT_EQ(bold->match().file, plain->match().file);
    EXPECT_TRUE(bold->match().embolden);
    EXPECT_TRUE(bold->bold());

    GlyphOutline thin, thick;
    ASSERT_TRUE(plain->glyph('I', thin));
    ASSERT_TRUE(bold->glyph('I', thick));
    const double unit = 1.0 / bold->unitsPerEm();
    // The strength is one twenty-fourth of the em, turned into em units. In a 2048-unit em that is
    // about 85 units, or 0.04.
    const double extra = (bold->unitsPerEm() / 24) * unit;
    // Each side moves by half the strength, rounded to a design unit.
    EXPECT_NEAR((thick.maxX - thick.minX) - (thin.maxX - thin.minX), extra, unit);
    // The advance grows by the full strength, so thickened letters keep their spacing.
    EXPECT_NEAR(thick.advanceX - thin.advanceX, extra, 1e-9);
}

TEST_F(SyntheticFace, ItalicRequestSlantsTheUprightFace)
{
    FontRequest upright;
    const auto plain = OutlineFont::open(upright);
    FontRequest italicRequest;
    italicRequest.italic = true;
    const auto italic = OutlineFont::open(italicRequest);
    ASSERT_TRUE(plain && italic);
    EXPECT_EQ(italic->match().file, plain->match().file);
    EXPECT_TRUE(italic->slanted());

    GlyphOutline straight, leaning;
    ASSERT_TRUE(plain->glyph('I', straight));
    ASSERT_TRUE(italic->glyph('I', leaning));
    ASSERT_EQ(straight.points.size(), leaning.points.size());
    for (std::size_t i = 0; i < straight.points.size(); ++i) {
        // A shear moves each point sideways in proportion to its height: with a factor of 0.2, a
        // point at height 0.5 moves by 0.1, and one on the baseline stays. Heights and the advance
        // do not change.
        EXPECT_NEAR(leaning.points[i].x, straight.points[i].x + italic->match().xy * straight.points[i].y,
                    1e-12);
        EXPECT_NEAR(leaning.points[i].y, straight.points[i].y, 1e-12);
    }
    EXPECT_NEAR(leaning.advanceX, straight.advanceX, 1e-12);
}

}  // namespace
