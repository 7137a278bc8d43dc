// No font at all: nothing to open, and nothing may crash.
#include "platform/font/outline_font.h"

#include "tests/text/fontconfig_file.h"

#include <gtest/gtest.h>

namespace {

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

}  // namespace
