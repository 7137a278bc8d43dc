/*
 * Picks one font able to write a given set of texts, then measures and draws UTF-32 text with it.
 * open tries a sans-serif Xft font and keeps it only if it passes a test on those texts; otherwise
 * it loads a core X font and notes which characters that font can encode. advance, ink and draw
 * choose their path by whether xft_ is set, so they need a successful open first. Text is
 * converted on each call, to FcChar32 for Xft and to two-byte characters for a core font.
 */
#include "platform/x11/dialog_font.h"

#include <cctype>
#include <cstdlib>

namespace platform::x11 {
namespace {

// Core fonts by preference: one that covers Unicode, then the server's own "fixed".
constexpr const char* kCoreFonts[] = {
    "-misc-fixed-medium-r-semicondensed--13-*-*-*-*-*-iso10646-1",
    "-misc-fixed-medium-r-normal--13-*-*-*-*-*-iso10646-1",
    "fixed",
};

// The property's value is an atom, whose name is the text wanted. It is returned in upper case so
// that openCore can compare it whatever the server's spelling; a missing property gives an empty
// string.
std::string fontProperty(Display* display, XFontStruct* font, const char* name)
{
    unsigned long value = 0;
    if (!XGetFontProperty(font, XInternAtom(display, name, False), &value) || value == 0)
        return {};
    char* text = XGetAtomName(display, static_cast<Atom>(value));
    if (text == nullptr)
        return {};
    std::string result = text;
    XFree(text);
    // toupper is undefined for negative values, hence the cast through unsigned char.
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::vector<FcChar32> xftChars(const std::u32string& text)
{
    return std::vector<FcChar32>(text.begin(), text.end());
}

}  // namespace

// The Xlib display must still be open at this point, as each release goes through it. The
// connection itself is not closed here.
DialogFont::~DialogFont()
{
    if (xftDraw_ != nullptr)
        XftDrawDestroy(xftDraw_);
    if (xft_ != nullptr)
        XftFontClose(display_, xft_);
    if (core_ != nullptr)
        XFreeFont(display_, core_);
}

bool DialogFont::open(double pixelSize, bool bold, const std::vector<std::u32string>& texts, int maxWidth)
{
    xft_ =
        bold ? XftFontOpen(display_, screen_, XFT_FAMILY, XftTypeString, "sans-serif", XFT_WEIGHT,
                           XftTypeInteger, XFT_WEIGHT_BOLD, XFT_PIXEL_SIZE, XftTypeDouble, pixelSize, nullptr)
             : XftFontOpen(display_, screen_, XFT_FAMILY, XftTypeString, "sans-serif", XFT_PIXEL_SIZE,
                           XftTypeDouble, pixelSize, nullptr);
    if (xft_ != nullptr && writesReadably(pixelSize, texts, maxWidth)) {
        ascent_ = xft_->ascent;
        descent_ = xft_->descent;
        return true;
    }
    // xft_ must be null again before falling back, since the other methods would otherwise go on
    // using the closed font.
    if (xft_ != nullptr) {
        XftFontClose(display_, xft_);
        xft_ = nullptr;
    }
    return openCore();
}

// A damaged font file may still open and match: glyphs missing, empty or of absurd size (a
// broken glyph table, a wrong units-per-em) would leave the box without a readable word, or
// as wide as the screen with one giant letter, so that a default button is taken unread.
bool DialogFont::writesReadably(double pixelSize, const std::vector<std::u32string>& texts,
                                int maxWidth) const
{
    // Generous: an em is pixelSize, and no letter of a text font is three ems tall or wide.
    const double limit = 3 * pixelSize;
    // At a pixelSize of 16 a line height from 8 to 48 is accepted.
    const int lineHeight = xft_->ascent + xft_->descent;
    if (xft_->ascent <= 0 || xft_->descent < 0 || lineHeight > limit || lineHeight < pixelSize / 2)
        return false;
    for (const std::u32string& text : texts) {
        for (const char32_t c : text) {
            // A space and a no-break space have no ink and would fail the zero-size test below.
            if (c == U' ' || c == 0xA0)
                continue;
            const FcChar32 glyph = c;
            XGlyphInfo extents{};
            if (!XftCharExists(display_, xft_, glyph))
                return false;
            XftTextExtents32(display_, xft_, &glyph, 1, &extents);
            // xOff is signed, so its absolute value is tested; a huge negative advance would
            // otherwise pass.
            if (extents.width == 0 || extents.height == 0 || extents.width > limit ||
                extents.height > limit || std::abs(extents.xOff) > limit)
                return false;
        }
        // Glyphs that are each acceptable can still add up to a line that is too wide.
        if (advance(text) > maxWidth)
            return false;
    }
    return true;
}

bool DialogFont::openCore()
{
    for (const char* name : kCoreFonts) {
        core_ = XLoadQueryFont(display_, name);
        if (core_ != nullptr)
            break;
    }
    if (core_ == nullptr)
        return false;
    ascent_ = core_->ascent;
    descent_ = core_->descent;
    const std::string registry = fontProperty(display_, core_, "CHARSET_REGISTRY");
    const std::string encoding = fontProperty(display_, core_, "CHARSET_ENCODING");
    // The charset is read from the font, not taken from the requested name, because "fixed" is an
    // alias that does not tell it. An unknown or missing charset is treated as ASCII.
    if (registry == "ISO10646" && encoding == "1")
        coreEncoding_ = CoreEncoding::kUnicode;
    else if (registry == "ISO8859" && encoding == "1")
        coreEncoding_ = CoreEncoding::kLatin1;
    else
        coreEncoding_ = CoreEncoding::kAscii;
    return true;
}

// What the core font has no code for shows as a question mark.
std::vector<XChar2b> DialogFont::coreChars(const std::u32string& text) const
{
    // The euro sign, U+20AC, passes in a Unicode font as the bytes 0x20 and 0xAC, but becomes a
    // question mark in a Latin-1 one. U+1F600 is replaced even in a Unicode font, as it does not
    // fit two bytes.
    const char32_t limit = coreEncoding_ == CoreEncoding::kUnicode  ? 0xFFFF
                           : coreEncoding_ == CoreEncoding::kLatin1 ? 0xFF
                                                                    : 0x7F;
    std::vector<XChar2b> chars;
    chars.reserve(text.size());
    for (char32_t c : text) {
        if (c > limit)
            c = U'?';
        chars.push_back({static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c & 0xFF)});
    }
    return chars;
}

int DialogFont::advance(const std::u32string& text) const
{
    if (xft_ != nullptr) {
        const std::vector<FcChar32> chars = xftChars(text);
        XGlyphInfo extents{};
        XftTextExtents32(display_, xft_, chars.data(), static_cast<int>(chars.size()), &extents);
        // The advance is how far the origin moves, so it includes spaces and side bearings that
        // the ink's width leaves out.
        return extents.xOff;
    }
    const std::vector<XChar2b> chars = coreChars(text);
    return XTextWidth16(core_, chars.data(), static_cast<int>(chars.size()));
}

DialogFont::Ink DialogFont::ink(const std::u32string& text) const
{
    if (xft_ != nullptr) {
        const std::vector<FcChar32> chars = xftChars(text);
        XGlyphInfo extents{};
        XftTextExtents32(display_, xft_, chars.data(), static_cast<int>(chars.size()), &extents);
        return {extents.x, extents.y, extents.width, extents.height};
    }
    const std::vector<XChar2b> chars = coreChars(text);
    int direction = 0, ascent = 0, descent = 0;
    XCharStruct overall{};
    XTextExtents16(core_, chars.data(), static_cast<int>(chars.size()), &direction, &ascent, &descent,
                   &overall);
    // lbearing runs from the origin to the ink, while Ink.x runs the other way, as in Xft's
    // extents, hence the minus sign. With lbearing 2 and rbearing 50, x is -2 and width 48.
    return {-overall.lbearing, overall.ascent, overall.rbearing - overall.lbearing,
            overall.ascent + overall.descent};
}

void DialogFont::draw(Drawable target, GC gc, const XftColor& colour, int x, int baseline,
                      const std::u32string& text)
{
    if (xft_ != nullptr) {
        // An XftDraw is bound to one drawable, so it is kept between calls and rebuilt only when
        // the target changes or the last attempt gave none.
        if (xftDraw_ == nullptr || xftTarget_ != target) {
            if (xftDraw_ != nullptr)
                XftDrawDestroy(xftDraw_);
            xftDraw_ = XftDrawCreate(display_, target, visual_, colormap_);
            xftTarget_ = target;
        }
        if (xftDraw_ == nullptr)
            return;
        const std::vector<FcChar32> chars = xftChars(text);
        XftDrawString32(xftDraw_, &colour, xft_, x, baseline, chars.data(), static_cast<int>(chars.size()));
        return;
    }
    const std::vector<XChar2b> chars = coreChars(text);
    // The font and foreground stay set in the caller's gc afterwards. Only the pixel of colour
    // matters on this path.
    XSetFont(display_, gc, core_->fid);
    XSetForeground(display_, gc, colour.pixel);
    XDrawString16(display_, target, gc, x, baseline, chars.data(), static_cast<int>(chars.size()));
}

}  // namespace platform::x11
