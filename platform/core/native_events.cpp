// What the window system tells about a window, turned into the window's
// messages and state.
#include "platform/core/core.h"
#include "platform/messages.h"
#include "platform/paint.h"

namespace platform::core {

void nativeExposed(WindowHandle window, const Rect& area)
{
    invalidateRect(window, &area, true);
}

void nativeResized(WindowHandle window, std::int32_t width, std::int32_t height)
{
    WindowEntry* entry = findWindow(window);
    if (entry == nullptr || !isTopLevel(*entry))
        return;
    if (width == entry->width && height == entry->height)
        return;
    entry->width = width;
    entry->height = height;
    QueuedMessage q;
    q.message = stampedMessage(window, WM_SIZE, 0, makePointParam(width, height));
    q.message.point = Point{};
    postWindowStateInput(q);
}

void nativeCloseRequested(WindowHandle window)
{
    if (findWindow(window) == nullptr)
        return;
    QueuedMessage q;
    q.message = stampedMessage(window, WM_CLOSE, 0, 0);
    q.message.point = Point{};
    postWindowStateInput(q);
}

void nativeFocusChanged(WindowHandle window, bool gained)
{
    if (findWindow(window) == nullptr)
        return;
    // Keys released while another window has the keyboard never reach this one.
    forgetKeysDown();
    postFocusChange(window, gained);
}

}  // namespace platform::core
