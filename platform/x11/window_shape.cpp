// Window shapes through the X Shape extension; the rectangles come from regions computed
// without X (platform/image/region.h).
#include <X11/extensions/shape.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/x11/x11_platform.h"

namespace platform::x11 {

namespace {

// XRectangle holds 16-bit coordinates; a plain cast would wrap 40000 to -25536, while this gives
// 32767.
short clampShort(std::int32_t v)
{
    return static_cast<short>(std::clamp<std::int32_t>(v, SHRT_MIN, SHRT_MAX));
}

}  // namespace

// Replaces the shape; false when no display is open, the Shape extension is missing or a request
// failed. A list with no non-empty rectangle sets an empty shape, so nothing of the window is
// shown or hit.
bool setShape(const WindowEntry& window, const Rect* rects, std::size_t count)
{
    DisplayState* s = openedDisplayState();
    const ::Window xwindow = xwindowOf(window);
    if (s == nullptr || !s->hasShape)
        return false;
    std::vector<XRectangle> boxes;
    boxes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Rect& r = rects[i];
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        const short left = clampShort(r.left);
        const short top = clampShort(r.top);
        // Sizes count from the clamped corner, so the far edge stays put: left -40000 and right
        // 100 become -32768 and width 32868.
        boxes.push_back(XRectangle{
            left, top, static_cast<unsigned short>(std::min<std::int32_t>(r.right - left, USHRT_MAX)),
            static_cast<unsigned short>(std::min<std::int32_t>(r.bottom - top, USHRT_MAX))});
    }
    ErrorTrap trap;
    for (int kind : {ShapeBounding, ShapeInput})
        XShapeCombineRectangles(s->display, xwindow, kind, 0, 0, boxes.data(), static_cast<int>(boxes.size()),
                                ShapeSet, Unsorted);
    return !trap.failed();
}

}  // namespace platform::x11
