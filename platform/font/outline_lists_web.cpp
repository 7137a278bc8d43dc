// useFontOutlines in a web page: the page has no font library that gives glyph outlines
// (neither fontconfig nor FreeType is part of the web build), so no font is made and the lists
// stay as they are.
#include "platform/font/outline_lists.h"

#include <algorithm>

namespace platform {

bool useFontOutlines(DeviceContextHandle, const FontRequest&, std::uint32_t, int count, float,
                     GlyphListMetrics* metrics)
{
    if (metrics != nullptr && count > 0)
        std::fill(metrics, metrics + count, GlyphListMetrics{});
    return false;
}

}  // namespace platform
