// Outline-font text as OpenGL display lists: InitText turns the glyphs of
// character codes 0 to 254 of a bold sans-serif outline font into one display
// list each, of filled (optionally extruded) polygons in units of the em square,
// and records their metrics. A string is drawn with glListBase(Base) and
// glCallLists over its character codes (Windows-1252).
#pragma once

#include <cstddef>
#include <cstdint>

struct POINTFLOAT {
    float x;
    float y;
};

// Metrics of one glyph, in em units.
struct GLYPHMETRICSFLOAT {
    float gmfBlackBoxX;           // width of the smallest box around the glyph
    float gmfBlackBoxY;           // its height
    POINTFLOAT gmfptGlyphOrigin;  // its upper left corner, relative to the glyph's origin
    float gmfCellIncX;            // where the next glyph's origin goes
    float gmfCellIncY;
};
static_assert(sizeof(GLYPHMETRICSFLOAT) == 24 && offsetof(GLYPHMETRICSFLOAT, gmfptGlyphOrigin) == 8 &&
                  offsetof(GLYPHMETRICSFLOAT, gmfCellIncX) == 16,
              "GLYPHMETRICSFLOAT is a 24-byte record of six floats in this order");

// First of the 256 list names the last InitText reserved; 0 when none could be reserved.
extern std::uint32_t Base;
// Metrics of the glyphs of lists Base to Base + 254; entry 255 is never written.
extern GLYPHMETRICSFLOAT GMF[256];

// Reserves 256 display lists and fills Base + code for the codes 0 to 254 with
// the glyph of a bold (weight 700) outline font: flat in the xy plane when
// Depth <= 0, otherwise with a back face at z = -Depth and side walls between.
// Each list ends with a translation by the glyph's advance. Ang turns the glyphs
// and their advance counter-clockwise in tenths of a degree; Ital (0 or 1) asks
// for an italic face; Gras (0 or 1) only asks for an underline, which glyph
// outlines never have. Needs the window's rendering context current and
// dcWindow valid; without a font the lists stay empty. A negative Gras or Ital
// ends the process with a range-check error, after the lists are reserved.
// Earlier lists are kept; Base and GMF describe the newest set.
void InitText(float Depth, std::int32_t Ang, std::int32_t Ital, std::int32_t Gras);
