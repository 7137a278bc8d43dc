// Invalid areas, painting and device contexts of windows.
#pragma once

#include "platform/types.h"

namespace platform {

// Adds rect (client coordinates; null for the whole client area) to the
// window's update area. WM_PAINT is then delivered once the queue holds
// nothing else.
bool invalidateRect(WindowHandle window, const Rect* rect, bool erase);
bool validateRect(WindowHandle window, const Rect* rect);
// Bounding box of the update area; false when there is nothing to paint.
bool getUpdateRect(WindowHandle window, Rect* rect);

// Sends WM_PAINT at once when the window has something to paint. False for an
// unknown window.
bool updateWindow(WindowHandle window);

struct PaintStruct {
    DeviceContextHandle hdc = 0;
    bool erase = false;
    Rect paint;  // the area to paint, client coordinates
};

// Starts painting: fills *paint, clears the update area and returns a device
// context for the window (released by endPaint). 0 for an unknown window.
DeviceContextHandle beginPaint(WindowHandle window, PaintStruct* paint);
bool endPaint(WindowHandle window, const PaintStruct* paint);

// A device context of the window's client area, valid until releaseDC or the
// window's destruction: for pixel formats, GL contexts and buffer swaps.
DeviceContextHandle getDC(WindowHandle window);
int releaseDC(WindowHandle window, DeviceContextHandle dc);  // 1 when released

// The window a device context draws on (0 for none).
WindowHandle windowFromDC(DeviceContextHandle dc);

}  // namespace platform
