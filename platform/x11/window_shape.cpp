// Window shapes through the X Shape extension; the rectangles come from regions computed
// without X (platform/image/region.h).
#include <X11/extensions/shape.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/window_shape.h"
#include "platform/x11/x11_platform.h"

namespace platform {

namespace {

short clampShort(std::int32_t v)
{
    return static_cast<short>(std::clamp<std::int32_t>(v, SHRT_MIN, SHRT_MAX));
}

}  // namespace

bool setWindowShape(WindowHandle window, const Rect* rects, std::size_t count)
{
    x11::DisplayState* s = x11::displayState();
    const ::Window xwindow = x11::nativeWindow(window);
    if (s == nullptr || xwindow == 0 || !s->hasShape)
        return false;
    std::vector<XRectangle> boxes;
    boxes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Rect& r = rects[i];
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        const short left = clampShort(r.left);
        const short top = clampShort(r.top);
        boxes.push_back(XRectangle{
            left, top, static_cast<unsigned short>(std::min<std::int32_t>(r.right - left, USHRT_MAX)),
            static_cast<unsigned short>(std::min<std::int32_t>(r.bottom - top, USHRT_MAX))});
    }
    x11::ErrorTrap trap;
    for (int kind : {ShapeBounding, ShapeInput})
        XShapeCombineRectangles(s->display, xwindow, kind, 0, 0, boxes.data(), static_cast<int>(boxes.size()),
                                ShapeSet, Unsorted);
    return !trap.failed();
}

}  // namespace platform
