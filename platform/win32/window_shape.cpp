// Shaped windows: SetWindowRgn with a region made of the rectangles.
#include "platform/window_shape.h"

#include <algorithm>
#include <vector>

#include "platform/win32/win32_platform.h"

namespace platform {

// Rectangles with no width or height are skipped. If none remain, the window gets an empty region,
// which hides all of it and is not the same as removing the shape. A null rects is accepted only
// together with a count of 0.
bool setWindowShape(WindowHandle window, const Rect* rects, std::size_t count)
{
    const HWND native = win32::hwnd(window);
    if (window == 0 || !IsWindow(native) || (rects == nullptr && count != 0))
        return false;
    // The region is in window coordinates: offset by where the client area lies in the frame.
    RECT outer;
    POINT client{0, 0};
    GetWindowRect(native, &outer);
    ClientToScreen(native, &client);
    // With the frame's left edge at screen x 100 and the client area starting at 108, dx is 8, so
    // a client rectangle from 0 to 50 becomes 8 to 58.
    const int dx = client.x - outer.left;
    const int dy = client.y - outer.top;

    std::vector<RECT> kept;
    kept.reserve(count);
    RECT bounds{0, 0, 0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        const Rect& r = rects[i];
        if (r.left >= r.right || r.top >= r.bottom)
            continue;
        const RECT moved{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        // The first kept rectangle seeds the bounds. Merging it with the initial zeros would
        // stretch them to the window's corner.
        if (kept.empty()) {
            bounds = moved;
        } else {
            bounds.left = std::min(bounds.left, moved.left);
            bounds.top = std::min(bounds.top, moved.top);
            bounds.right = std::max(bounds.right, moved.right);
            bounds.bottom = std::max(bounds.bottom, moved.bottom);
        }
        kept.push_back(moved);
    }
    // ExtCreateRegion reads one block: the header, then the rectangles directly behind it.
    // nRgnSize counts the rectangles only.
    std::vector<unsigned char> data(sizeof(RGNDATAHEADER) + kept.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    header->dwSize = sizeof(RGNDATAHEADER);
    header->iType = RDH_RECTANGLES;
    header->nCount = DWORD(kept.size());
    header->nRgnSize = DWORD(kept.size() * sizeof(RECT));
    header->rcBound = bounds;
    if (!kept.empty())
        std::copy(kept.begin(), kept.end(), reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER)));
    const HRGN region =
        ExtCreateRegion(nullptr, DWORD(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
    if (region == nullptr)
        return false;
    // The system owns the region from here on.
    if (!SetWindowRgn(native, region, TRUE)) {
        // Ownership passes only on success, so after a failure the region is still ours to delete.
        DeleteObject(region);
        return false;
    }
    return true;
}

}  // namespace platform
