// What writes the platform's own text into a picture (the message box, the
// status bar): the desktop's face through FreeType (text_face.h), or a
// backend's own where that face cannot write (X11's core fonts).
#pragma once

#include <cstdint>
#include <string>

#include "platform/image/picture.h"
#include "platform/types.h"

namespace platform {

// How a face writes one character: whether it has a glyph for it, the inked size of that glyph
// and how far it moves the pen.
struct GlyphMetrics {
    bool exists = false;
    int width = 0;
    int height = 0;
    int advance = 0;
};

class TextWriter {
public:
    virtual ~TextWriter() = default;
    virtual int ascent() const = 0;
    virtual int descent() const = 0;
    virtual int advance(const std::u32string& text) = 0;
    virtual GlyphMetrics glyph(char32_t c) = 0;
    // The text's inked box, relative to its pen position on the baseline.
    virtual Rect ink(const std::u32string& text) = 0;
    // Writes the text with its baseline at y, nothing outside clip.
    virtual void write(Picture& picture, int x, int y, const std::u32string& text, std::uint32_t rgb,
                       const Rect& clip) = 0;
};

}  // namespace platform
