#include "framework/window/LumoraText.h"

#include "framework/gl/LumoraRuntime.h"
#include "framework/window/LumoraWindow.h"
#include "platform/font/outline_lists.h"
#include "platform/paint.h"

#include <GL/gl.h>

std::uint32_t Base = 0;
GLYPHMETRICSFLOAT GMF[256] = {};

namespace {

constexpr GLsizei kListCount = 256;
constexpr int kGlyphCount = 255;  // the last reserved list stays empty

static_assert(sizeof(platform::GlyphListMetrics) == sizeof(GLYPHMETRICSFLOAT),
              "the font layer's metrics are GLYPHMETRICSFLOAT's fields in its order");

GLYPHMETRICSFLOAT toGlyphMetrics(const platform::GlyphListMetrics& m)
{
    return GLYPHMETRICSFLOAT{m.blackBoxX, m.blackBoxY, {m.originX, m.originY}, m.cellIncX, m.cellIncY};
}

}  // namespace

void InitText(float Depth, std::int32_t Ang, std::int32_t Ital, std::int32_t Gras)
{
    Base = glGenLists(kListCount);
    if (Gras < 0)
        lumora::runError(lumora::RunError::RangeCheck, "InitText (Gras)");
    if (Ital < 0)
        lumora::runError(lumora::RunError::RangeCheck, "InitText (Ital)");

    platform::FontRequest request;
    request.weight = 700;
    request.italic = Ital != 0;
    request.underline = Gras != 0;
    request.escapement = Ang;
    request.pixelHeight = 12.0;
    // The font is one of the window's device context: without a window to draw
    // on there is none. Without 256 free names there is nowhere to put the
    // glyphs: the names from 1 up may belong to someone else's lists.
    platform::GlyphListMetrics metrics[kGlyphCount];
    if (Base != 0 && platform::windowFromDC(dcWindow) != 0)
        platform::useFontOutlines(dcWindow, request, Base, kGlyphCount, Depth, metrics);
    // Without a font the metrics describe the newest lists, which stay empty.
    for (int code = 0; code < kGlyphCount; ++code) GMF[code] = toGlyphMetrics(metrics[code]);
}
