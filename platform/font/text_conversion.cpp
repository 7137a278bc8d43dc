/*
 * Turns byte strings into code points and code points into UTF-8. decodeText walks the bytes,
 * takes ASCII as it is and offers anything else to utf8Sequence; a length of 0 from there sends
 * the single byte to cp1252ToUnicode instead. toUtf8 is the way back and always writes UTF-8,
 * whichever way a character came in.
 */
#include "platform/font/text_conversion.h"

#include <cstring>

#include "platform/font/cp1252.h"

namespace platform {
namespace {

// The code point of the well-formed UTF-8 sequence at s (n bytes left) and its length, or a
// length of 0 when there is none: overlong forms, surrogates and values past U+10FFFF are
// not UTF-8.
struct Sequence {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

// Reads s[0] unchecked, so n must be at least 1. For C3 A9 the lead byte leaves 3, and (3 << 6) |
// 0x29 gives U+00E9 with length 2.
Sequence utf8Sequence(const unsigned char* s, std::size_t n)
{
    const unsigned char b = s[0];
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        c = b & 0x1F;
        minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        c = b & 0x0F;
        minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        c = b & 0x07;
        minimum = 0x10000;
    } else {
        return {};
    }
    if (length > n)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return {};
        c = (c << 6) | (s[i] & 0x3F);
    }
    // E0 80 80 decodes to 0, below the minimum of 0x800 for three bytes, and F4 90 80 80 to
    // 0x110000, past the last code point.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {};
    return {c, length};
}

}  // namespace

std::u32string decodeText(const char* text)
{
    std::u32string out;
    if (text == nullptr)
        return out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const std::size_t n = std::strlen(text);
    out.reserve(n);
    for (std::size_t i = 0; i < n;) {
        if (s[i] < 0x80) {
            out += static_cast<char32_t>(s[i++]);
        } else if (const Sequence sequence = utf8Sequence(s + i, n - i); sequence.length != 0) {
            out += sequence.codePoint;
            i += sequence.length;
        } else {
            // Only one byte is used up, so a well-formed sequence right after a stray byte is
            // still recognised.
            out += cp1252ToUnicode(s[i++]);
        }
    }
    return out;
}

std::string toUtf8(const std::u32string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace platform
