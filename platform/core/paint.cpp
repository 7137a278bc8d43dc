// Update areas and the paint cycle. The update area is kept as its bounding
// box: painting a little more than needed is harmless, and the queue only has
// to know whether a window needs painting at all.
#include <algorithm>

#include "platform/core/core.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"

namespace platform {
namespace {

// Keeps one bounding box per window of what must be repainted, stored in its WindowEntry with
// needsPaint and eraseBackground. invalidateRect grows the box and validateRect clears it; while
// needsPaint is set, peekMessage yields WM_PAINT for a visible window, and updateWindow sends it
// at once. The handler calls beginPaint, which copies the box out, clears it and hands back a
// device context, then endPaint, which frees that context.
bool clipToClient(const core::WindowEntry& window, const Rect* rect, Rect* out)
{
    Rect area{0, 0, window.width, window.height};
    if (rect != nullptr) {
        area.left = std::max(area.left, rect->left);
        area.top = std::max(area.top, rect->top);
        area.right = std::min(area.right, rect->right);
        area.bottom = std::min(area.bottom, rect->bottom);
    }
    *out = area;
    // Right and bottom are exclusive. In a 100 x 80 window, {90, 10, 150, 50} becomes {90, 10,
    // 100, 50}, while a rectangle starting at x = 100 is empty and gives false.
    return area.left < area.right && area.top < area.bottom;
}

}  // namespace

bool invalidateRect(WindowHandle window, const Rect* rect, bool erase)
{
    core::WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr)
        return false;
    Rect area;
    // An area outside the window counts as success but changes nothing, not even the erase flag.
    if (!clipToClient(*entry, rect, &area))
        return true;
    // {0, 0, 10, 10} joined with {50, 50, 60, 60} becomes {0, 0, 60, 60}.
    if (entry->needsPaint) {
        entry->update.left = std::min(entry->update.left, area.left);
        entry->update.top = std::min(entry->update.top, area.top);
        entry->update.right = std::max(entry->update.right, area.right);
        entry->update.bottom = std::max(entry->update.bottom, area.bottom);
    } else {
        entry->update = area;
        entry->needsPaint = true;
    }
    // One request to erase holds until validation, even if later calls pass false.
    entry->eraseBackground = entry->eraseBackground || erase;
    return true;
}

bool validateRect(WindowHandle window, const Rect* rect)
{
    core::WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr)
        return false;
    Rect area;
    // A box with a piece cut out is not a box, so a rectangle that covers only part of it leaves
    // the whole update area pending.
    const bool covers =
        rect == nullptr || (clipToClient(*entry, rect, &area) && area.left <= entry->update.left &&
                            area.top <= entry->update.top && area.right >= entry->update.right &&
                            area.bottom >= entry->update.bottom);
    if (covers) {
        entry->needsPaint = false;
        entry->eraseBackground = false;
        entry->update = Rect{};
    }
    return true;
}

bool getUpdateRect(WindowHandle window, Rect* rect)
{
    core::WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr || !entry->needsPaint)
        return false;
    if (rect != nullptr)
        *rect = entry->update;
    return true;
}

bool updateWindow(WindowHandle window)
{
    core::WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr)
        return false;
    if (entry->needsPaint)
        sendMessage(window, WM_PAINT, 0, 0);
    return true;
}

DeviceContextHandle beginPaint(WindowHandle window, PaintStruct* paint)
{
    core::WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr)
        return 0;
    PaintStruct result;
    result.erase = entry->eraseBackground;
    result.paint = entry->needsPaint ? entry->update : Rect{};
    // Must follow the two copies above, as it resets both. Clearing before the drawing means that
    // an invalidateRect made while painting starts a new box and brings another WM_PAINT.
    validateRect(window, nullptr);
    result.hdc = core::allocateDeviceContext(core::DeviceContextKind::Paint, window);
    if (paint != nullptr)
        *paint = result;
    return result.hdc;
}

bool endPaint(WindowHandle window, const PaintStruct* paint)
{
    if (paint == nullptr)
        return false;
    core::DeviceContext* dc = core::findDeviceContext(paint->hdc);
    if (dc == nullptr || dc->kind != core::DeviceContextKind::Paint || dc->window != window)
        return false;
    core::freeDeviceContext(paint->hdc);
    return true;
}

}  // namespace platform
