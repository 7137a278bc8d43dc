// Bytes to code points: UTF-8 where the bytes form it, Windows-1252 byte by byte where they do
// not, and back to UTF-8.
#include "platform/font/text_conversion.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
    const char* name;
    const char* text;
    std::u32string expected;
};

TEST(TextConversion, DecodesUtf8AndReadsEveryOtherByteAsWindows1252)
{
    const DecodeCase cases[] = {
        {"ASCII", "Settare lo schermo intero?  ", U"Settare lo schermo intero?  "},
        {"two-byte UTF-8", "S\xC3\xAC", U"S\u00EC"},
        {"three-byte UTF-8", "\xE2\x82\xAC 5", U"\u20AC 5"},
        {"four-byte UTF-8", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a lone Windows-1252 letter", "non \xE8 stata", U"non \u00E8 stata"},
        {"Windows-1252 euro and quotes", "\x80 \x93x\x94", U"\u20AC \u201Cx\u201D"},
        // The five bytes the code page leaves undefined keep their number, as Windows does.
        {"undefined bytes", "\x81\x8D\x8F\x90\x9D", U"\u0081\u008D\u008F\u0090\u009D"},
        {"a sequence cut short at the end", "ab\xC3", U"ab\u00C3"},
        {"a sequence cut short by ASCII", "\xE2\x82z", U"\u00E2\u201Az"},
        {"an overlong form", "\xC0\xAF", U"\u00C0\u00AF"},
        {"a surrogate", "\xED\xA0\x80", U"\u00ED\u00A0\u20AC"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\u00F4\u0090\u20AC\u20AC"},
        {"control characters stay", "a\tb\nc\x01", U"a\tb\nc\u0001"},
        {"empty", "", U""},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::decodeText(c.text), c.expected);
    }
    EXPECT_EQ(platform::decodeText(nullptr), U"");
}

TEST(TextConversion, EncodesCodePointsAsUtf8)
{
    EXPECT_EQ(platform::toUtf8(U"Video!"), "Video!");
    EXPECT_EQ(platform::toUtf8(U"S\u00EC \u20AC \U0001F600"), "S\xC3\xAC \xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_EQ(platform::toUtf8(platform::decodeText("non \xE8 stata")), "non \xC3\xA8 stata");
}

}  // namespace
