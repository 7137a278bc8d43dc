// An outline font opened for a request: the face fontconfig picks, loaded with
// FreeType, its glyphs addressed by Windows-1252 character codes.
#pragma once

#include "platform/font/font_match.h"
#include "platform/font/font_request.h"
#include "platform/font/glyph_outline.h"

#include <memory>

namespace platform {

class OutlineFont {
public:
    // The font for the request, or null when there is no scalable outline face
    // or FreeType cannot load the one chosen.
    static std::unique_ptr<OutlineFont> open(const FontRequest& request);
    ~OutlineFont();
    OutlineFont(const OutlineFont&) = delete;
    OutlineFont& operator=(const OutlineFont&) = delete;

    const FontRequest& request() const;
    const FontMatch& match() const;
    int unitsPerEm() const;
    // The face is bold by its design or is emboldened.
    bool bold() const;
    // The face is italic or oblique by its design or is slanted.
    bool slanted() const;

    // The glyph of a Windows-1252 character code in em units: its contours
    // flattened so that they stray from the curves by at most one design unit,
    // emboldened, slanted and rotated as the face and the request's escapement
    // say. A code the face has no glyph for gives the face's missing-glyph
    // (.notdef) outline. False, with `out` empty, when the glyph cannot be loaded.
    bool glyph(unsigned char code, GlyphOutline& out) const;

private:
    struct Face;
    OutlineFont(const FontRequest& request, FontMatch match, std::unique_ptr<Face> face);

    FontRequest request_;
    FontMatch match_;
    std::unique_ptr<Face> face_;
};

}  // namespace platform
