/*
 * Measures and writes text with a bitmap font held by the X server. Opening picks the first font
 * the server can load and settles which character codes it understands; measuring and writing both
 * turn their text into such codes first, so they agree on what stands for an unsupported
 * character. Writing sizes a one-bit pixmap to the measured ink, lets the server draw there, and
 * blends each set pixel into the picture. The display is borrowed and must outlive the writer,
 * which frees only the font.
 */
#include "platform/x11/core_font_writer.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace platform::x11 {
namespace {

// Core fonts by preference: one that covers Unicode, then the server's own "fixed".
constexpr const char* kCoreFonts[] = {
    "-misc-fixed-medium-r-semicondensed--13-*-*-*-*-*-iso10646-1",
    "-misc-fixed-medium-r-normal--13-*-*-*-*-*-iso10646-1",
    "fixed",
};

// The property's value is an atom, and the text wanted is that atom's name. The result is
// upper-cased because servers spell charset names either way, as in "iso10646" and "ISO10646"; it
// is empty when the font lacks the property.
std::string fontProperty(Display* display, XFontStruct* font, const char* name)
{
    unsigned long value = 0;
    // Zero is no valid atom, and asking the server for its name would raise a protocol error.
    if (!XGetFontProperty(font, XInternAtom(display, name, False), &value) || value == 0)
        return {};
    char* text = XGetAtomName(display, static_cast<Atom>(value));
    if (text == nullptr)
        return {};
    std::string result = text;
    XFree(text);
    // The cast matters: toupper is undefined for a negative char, which a byte above 0x7F can be.
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

std::unique_ptr<CoreFontWriter> CoreFontWriter::open(Display* display)
{
    XFontStruct* font = nullptr;
    for (const char* name : kCoreFonts) {
        font = XLoadQueryFont(display, name);
        if (font != nullptr)
            break;
    }
    if (font == nullptr)
        return nullptr;
    // The charset is read from the loaded font, since a short name such as "fixed" does not tell
    // which one the server chose.
    const std::string registry = fontProperty(display, font, "CHARSET_REGISTRY");
    const std::string encoding = fontProperty(display, font, "CHARSET_ENCODING");
    // ASCII is the fallback for any other charset.
    Encoding chosen = Encoding::kAscii;
    if (registry == "ISO10646" && encoding == "1")
        chosen = Encoding::kUnicode;
    else if (registry == "ISO8859" && encoding == "1")
        chosen = Encoding::kLatin1;
    return std::unique_ptr<CoreFontWriter>(new CoreFontWriter(display, font, chosen));
}

CoreFontWriter::~CoreFontWriter()
{
    XFreeFont(display_, font_);
}

// What the font has no code for shows as a question mark.
std::vector<XChar2b> CoreFontWriter::chars(const std::u32string& text) const
{
    // 0xFFFF is the most that the two bytes of an XChar2b can hold. U+00E9 therefore passes in a
    // Unicode or Latin-1 font but becomes a question mark in an ASCII one.
    const char32_t limit = encoding_ == Encoding::kUnicode  ? 0xFFFF
                           : encoding_ == Encoding::kLatin1 ? 0xFF
                                                            : 0x7F;
    std::vector<XChar2b> chars;
    chars.reserve(text.size());
    for (char32_t c : text) {
        if (c > limit)
            c = U'?';
        // High byte first: U+20AC becomes {0x20, 0xAC}. Each character gives exactly one code.
        chars.push_back({static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c & 0xFF)});
    }
    return chars;
}

int CoreFontWriter::advance(const std::u32string& text)
{
    const std::vector<XChar2b> codes = chars(text);
    return XTextWidth16(font_, codes.data(), static_cast<int>(codes.size()));
}

GlyphMetrics CoreFontWriter::glyph(char32_t c)
{
    const Rect box = ink(std::u32string(1, c));
    // The first field is true for every character, because one beyond the font's range is measured
    // as the question mark that replaces it.
    return GlyphMetrics{true, box.right - box.left, box.bottom - box.top, advance(std::u32string(1, c))};
}

Rect CoreFontWriter::ink(const std::u32string& text)
{
    const std::vector<XChar2b> codes = chars(text);
    int direction = 0, ascent = 0, descent = 0;
    XCharStruct overall{};
    XTextExtents16(font_, codes.data(), static_cast<int>(codes.size()), &direction, &ascent, &descent,
                   &overall);
    // Ascent counts upwards from the baseline while the picture's y grows downwards, hence the
    // minus sign. Bearings 0 and 6 with ascent 9 and descent 2 give {0, -9, 6, 2}, a box 6 wide
    // and 11 high.
    return Rect{overall.lbearing, -overall.ascent, overall.rbearing, overall.descent};
}

void CoreFontWriter::write(Picture& picture, int x, int y, const std::u32string& text, std::uint32_t rgb,
                           const Rect& clip)
{
    const std::vector<XChar2b> codes = chars(text);
    const Rect box = ink(text);
    const int width = box.right - box.left, height = box.bottom - box.top;
    // A pixmap with a zero side is a protocol error, so text without ink ends here.
    if (codes.empty() || width <= 0 || height <= 0)
        return;
    const Window root = DefaultRootWindow(display_);
    const Pixmap mask =
        XCreatePixmap(display_, root, static_cast<unsigned>(width), static_cast<unsigned>(height), 1);
    GC gc = XCreateGC(display_, mask, 0, nullptr);
    XSetForeground(display_, gc, 0);
    // A new pixmap's contents are undefined; without this fill, stray bits would be blended as
    // text.
    XFillRectangle(display_, mask, gc, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSetForeground(display_, gc, 1);
    XSetFont(display_, gc, font_->fid);
    // This origin brings the ink's top-left corner to (0, 0) of the mask: a box with top -9 puts
    // the baseline at row 9.
    XDrawString16(display_, mask, gc, -box.left, -box.top, codes.data(), static_cast<int>(codes.size()));
    XImage* image = XGetImage(display_, mask, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), 1, XYPixmap);
    if (image != nullptr) {
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                if (XGetPixel(image, column, row) != 0)
                    picture.blend(x + box.left + column, y + box.top + row, 255, rgb, clip);
        XDestroyImage(image);
    }
    XFreeGC(display_, gc);
    XFreePixmap(display_, mask);
}

}  // namespace platform::x11
