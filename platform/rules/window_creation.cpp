/*
 * Turns creation arguments into a final client rectangle, then fills the record WM_CREATE receives
 * from it. placeWindow resolves defaults first, clamps sizes next and tests for full screen last,
 * so the test sees final numbers. createStructFor takes that Placement as it stands and computes
 * nothing of its own.
 */
#include "platform/rules/window_creation.h"

#include <algorithm>

#include "platform/messages.h"

namespace platform::rules {

Placement placeWindow(std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, const Rect& primaryMonitor)
{
    const bool child = (style & WS_CHILD) != 0;
    // A child measures from an empty rectangle, which makes its default corner 0, 0.
    const Rect monitor = child ? Rect{} : primaryMonitor;
    Placement p{x, y, width, height, false};
    if (p.x == CW_USEDEFAULT) {
        p.x = monitor.left;
        p.y = monitor.top;
    } else if (p.y == CW_USEDEFAULT) {
        p.y = monitor.top;
    }
    if (p.width == CW_USEDEFAULT) {
        p.width = child ? 0 : kDefaultWidth;
        p.height = child ? 0 : kDefaultHeight;
    }
    p.width = std::max(p.width, 0);
    p.height = std::max(p.height, 0);
    // Every bit of WS_CAPTION must be set to count as a caption. The 64-bit sums keep a far
    // position plus a large size from overflowing. On a 1920x1080 monitor at 0, 0, a captionless
    // window at -10, -10 sized 1940x1100 ends at 1930, 1090 and becomes 0, 0, 1920x1080.
    p.fullScreen = !child && (style & WS_CAPTION) != WS_CAPTION && p.x <= monitor.left &&
                   p.y <= monitor.top && static_cast<std::int64_t>(p.x) + p.width >= monitor.right &&
                   static_cast<std::int64_t>(p.y) + p.height >= monitor.bottom;
    if (p.fullScreen)
        p = Placement{monitor.left, monitor.top, monitor.right - monitor.left, monitor.bottom - monitor.top,
                      true};
    return p;
}

CreateStruct createStructFor(std::uint32_t exStyle, const char* className, const char* title,
                             std::uint32_t style, const Placement& placement, WindowHandle parent,
                             std::uint32_t id, void* createParams)
{
    CreateStruct create;
    create.createParams = createParams;
    create.parent = parent;
    create.id = id;
    create.x = placement.x;
    create.y = placement.y;
    create.width = placement.width;
    create.height = placement.height;
    create.style = style;
    create.name = title;
    create.className = className;
    create.exStyle = exStyle;
    return create;
}

}  // namespace platform::rules
