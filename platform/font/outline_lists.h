// Display lists of an outline font's glyphs: each glyph as filled polygons in the xy plane, the
// em square as 1.0, optionally extruded along -z, each list ending with the glyph's advance so
// that consecutive lists set a string.
#pragma once

#include <cstdint>

#include "platform/font/font_request.h"
#include "platform/types.h"

namespace platform {

// A glyph's metrics in em units, field for field the customary 24-byte record.
struct GlyphListMetrics {
    float blackBoxX = 0.0f;
    float blackBoxY = 0.0f;
    float originX = 0.0f;  // top-left corner of the black box
    float originY = 0.0f;
    float cellIncX = 0.0f;
    float cellIncY = 0.0f;
};

// Fills lists listBase + code for the character codes 0 to count - 1 (Windows-1252) with the
// glyphs of the font made for `request` and selected into dc, and metrics[code] with their
// metrics; the current OpenGL context receives the lists. A glyph that cannot be loaded leaves
// its list untouched and its metrics zero. False, with every metrics record zero, when there is
// no such font.
bool useFontOutlines(DeviceContextHandle dc, const FontRequest& request, std::uint32_t listBase, int count,
                     float depth, GlyphListMetrics* metrics);

}  // namespace platform
