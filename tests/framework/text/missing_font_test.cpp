// No font at all: nothing to open, the lists stay empty, and nothing crashes.
#include "framework/window/LumoraText.h"
#include "framework/window/LumoraWindow.h"
#include "platform/font/outline_font.h"

#include "testing_support/gl_test_window.h"
#include "tests/framework/text/list_probe.h"
#include "tests/platform/font/fontconfig_file.h"

#include <gtest/gtest.h>

namespace {

// Runs with the fontconfig file the build supplies and checks that asking for an upright or italic
// face opens nothing, and that InitText still gives a full set of lists that neither draw nor move
// the pen.
class MissingFont : public testing::Test {
protected:
    static void SetUpTestSuite() { text_test::useFontconfigFile(LUMORA_TEST_FONTS_CONF); }
};

TEST_F(MissingFont, OpeningFindsNoFace)
{
    platform::FontRequest request;
    request.weight = 700;
    EXPECT_FALSE(platform::OutlineFont::open(request));
    request.italic = true;
    EXPECT_FALSE(platform::OutlineFont::open(request));
}

TEST_F(MissingFont, TextListsAreReservedAndEmpty)
{
    testing_support::GLTestWindow window(64, 64);
    ASSERT_TRUE(window.ok()) << window.error();
    dcWindow = window.dc();
    for (float depth : {0.0f, 0.2f}) {
        InitText(depth, 0, 0, 0);
        ASSERT_NE(Base, 0u);
        for (GLuint n = 0; n < 256; ++n) {
            EXPECT_TRUE(glIsList(Base + n)) << "list " << n;
            // The probe returns -1 when it cannot count, so a result of exactly 0 also shows that
            // the count worked.
            EXPECT_EQ(text_test::polygonsIn(Base + n), 0) << "list " << n;
            EXPECT_EQ(text_test::translationOf(Base + n).x, 0.0f) << "list " << n;
        }
        for (const GLYPHMETRICSFLOAT& m : GMF) EXPECT_EQ(m.gmfCellIncX, 0.0f);
    }
    // GL holds an error until it is read, so this one check covers both depths and the probes.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
