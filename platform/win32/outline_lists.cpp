// useFontOutlines on Windows: the font the system's mapper picks for the request, selected into
// the device context, turned into lists by wglUseFontOutlinesA.
#include "platform/font/outline_lists.h"

#include "platform/win32/win32_platform.h"

#include <cmath>
#include <vector>

namespace platform {

static_assert(sizeof(GlyphListMetrics) == sizeof(GLYPHMETRICSFLOAT), "the metrics are the system's record");

bool useFontOutlines(DeviceContextHandle dc, const FontRequest& request, std::uint32_t listBase, int count,
                     float depth, GlyphListMetrics* metrics)
{
    for (int code = 0; code < count; ++code) metrics[code] = GlyphListMetrics{};
    // A negative height matches the character height, not the cell's; no face name lets the
    // font mapper choose; OUT_TT_PRECIS prefers an outline font.
    const HFONT font =
        CreateFontA(-int(std::lround(request.pixelHeight)), 0, request.escapement, request.escapement,
                    request.weight, request.italic, request.underline, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, nullptr);
    if (font == nullptr)
        return false;
    // The font stays selected in the window's device context for the window's life.
    SelectObject(win32::hdc(dc), font);
    std::vector<GLYPHMETRICSFLOAT> glyphs(static_cast<std::size_t>(count));
    if (!wglUseFontOutlinesA(win32::hdc(dc), 0, DWORD(count), listBase, 0.0f, depth, WGL_FONT_POLYGONS,
                             glyphs.data()))
        return false;
    for (int code = 0; code < count; ++code) {
        const GLYPHMETRICSFLOAT& g = glyphs[std::size_t(code)];
        metrics[code] = GlyphListMetrics{g.gmfBlackBoxX,       g.gmfBlackBoxY, g.gmfptGlyphOrigin.x,
                                         g.gmfptGlyphOrigin.y, g.gmfCellIncX,  g.gmfCellIncY};
    }
    return true;
}

}  // namespace platform
