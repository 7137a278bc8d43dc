// Choosing a font file for a request through fontconfig.
#pragma once

#include "platform/font/font_request.h"

#include <optional>
#include <string>

namespace platform {

struct FontMatch {
    std::string file;
    int faceIndex = 0;
    std::string family;
    std::string style;
    // OpenType weight class of the face as fontconfig describes it (after synthesis).
    int weight = 400;
    // The face is lighter than asked for: its outlines are to be thickened.
    bool embolden = false;
    // Linear map fontconfig asks to apply to the outlines (a synthetic oblique),
    // x' = xx x + xy y, y' = yx x + yy y.
    double xx = 1.0;
    double xy = 0.0;
    double yx = 0.0;
    double yy = 1.0;
};

// The best scalable outline face the system's fontconfig configuration offers for
// the request's sans-serif family, weight and slant; nothing when it has none.
std::optional<FontMatch> matchFont(const FontRequest& request);

}  // namespace platform
