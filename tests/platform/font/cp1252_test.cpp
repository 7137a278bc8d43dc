/*
 * Checks how a single Windows-1252 byte becomes a code point. One test compares chosen codes with
 * a table, mainly from 0x80 to 0x9F, where the code page departs from Latin-1. The other runs
 * through the codes outside that range, which must keep their own number.
 */
#include "platform/font/cp1252.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    unsigned char code;
    char32_t expected;
};

TEST(Cp1252, MapsTheCodePageTableAndKeepsTheRest)
{
    const Case cases[] = {
        {0x00, 0x0000},
        {0x1B, 0x001B},
        {0x41, 0x0041},
        {0x7F, 0x007F},
        {0x80, 0x20AC},  // euro sign
        {0x82, 0x201A},
        {0x83, 0x0192},
        {0x85, 0x2026},
        {0x88, 0x02C6},
        {0x8A, 0x0160},
        {0x8C, 0x0152},
        {0x8E, 0x017D},
        {0x91, 0x2018},
        {0x94, 0x201D},
        {0x96, 0x2013},
        {0x97, 0x2014},
        {0x98, 0x02DC},
        {0x99, 0x2122},
        {0x9B, 0x203A},
        {0x9E, 0x017E},
        {0x9F, 0x0178},
        // Left undefined by the code page: the code point of the same number.
        {0x81, 0x0081},
        {0x8D, 0x008D},
        {0x8F, 0x008F},
        {0x90, 0x0090},
        {0x9D, 0x009D},
        {0xA0, 0x00A0},
        {0xE9, 0x00E9},
        {0xFF, 0x00FF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::cp1252ToUnicode(c.code), c.expected) << "code 0x" << std::hex << int(c.code);
}

TEST(Cp1252, IsLatin1OutsideTheHighControlRange)
{
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop. The skipped range holds 32 codes, so 224 are compared.
    for (int code = 0; code < 256; ++code) {
        if (code >= 0x80 && code <= 0x9F)
            continue;
        EXPECT_EQ(platform::cp1252ToUnicode(static_cast<unsigned char>(code)), static_cast<char32_t>(code));
    }
}

}  // namespace
