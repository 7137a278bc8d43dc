// Shaped windows: the rectangles come from regions computed without the
// window system (platform/image/region.h).
#include "platform/window_shape.h"
#include "platform/core/backend.h"
#include "platform/core/core.h"

namespace platform {

bool setWindowShape(WindowHandle window, const Rect* rects, std::size_t count)
{
    core::WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr || entry->nativeLost || (rects == nullptr && count != 0) || !core::backend().open())
        return false;
    return core::backend().setShape(*entry, rects, count);
}

}  // namespace platform
