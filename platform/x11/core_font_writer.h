// The X server's own fonts writing the message box where the desktop's face
// cannot (no scalable font at all, or a damaged one): "fixed" is built into
// every X server. The one part of the box that stays native, since only the
// server has these fonts: the text is drawn by the server into a pixmap and read
// back as coverage for the core's picture.
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "platform/font/text_writer.h"

namespace platform::x11 {

class CoreFontWriter final : public TextWriter {
public:
    // Null when the server has none of the fonts.
    static std::unique_ptr<CoreFontWriter> open(Display* display);
    ~CoreFontWriter() override;
    CoreFontWriter(const CoreFontWriter&) = delete;
    CoreFontWriter& operator=(const CoreFontWriter&) = delete;

    int ascent() const override { return font_->ascent; }
    int descent() const override { return font_->descent; }
    int advance(const std::u32string& text) override;
    GlyphMetrics glyph(char32_t c) override;
    Rect ink(const std::u32string& text) override;
    void write(Picture& picture, int x, int y, const std::u32string& text, std::uint32_t rgb,
               const Rect& clip) override;

private:
    enum class Encoding { kUnicode, kLatin1, kAscii };
    CoreFontWriter(Display* display, XFontStruct* font, Encoding encoding)
        : display_(display), font_(font), encoding_(encoding)
    {
    }
    std::vector<XChar2b> chars(const std::u32string& text) const;

    Display* display_;
    XFontStruct* font_;
    Encoding encoding_;
};

}  // namespace platform::x11
