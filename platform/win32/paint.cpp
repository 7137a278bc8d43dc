// Update areas, painting and device contexts: the system's own.
#include "platform/paint.h"

#include <map>

#include "platform/win32/win32_platform.h"

namespace platform {

namespace {

// EndPaint needs the system's record of the painting BeginPaint started.
std::map<HDC, PAINTSTRUCT>& paintsInProgress()
{
    // An entry lives from beginPaint to the matching endPaint, under the device context BeginPaint
    // returned.
    static std::map<HDC, PAINTSTRUCT> paints;
    return paints;
}

}  // namespace

bool invalidateRect(WindowHandle window, const Rect* rect, bool erase)
{
    // A null window would make the system invalidate every window on the desktop, so 0 stops here.
    // validateRect refuses it for the same reason.
    if (window == 0)
        return false;
    const RECT r = rect != nullptr ? RECT{rect->left, rect->top, rect->right, rect->bottom} : RECT{};
    // A null rect must reach the system as null, which means the whole client area; the empty r is
    // only a placeholder then.
    return InvalidateRect(win32::hwnd(window), rect != nullptr ? &r : nullptr, erase) != 0;
}

bool validateRect(WindowHandle window, const Rect* rect)
{
    if (window == 0)
        return false;
    const RECT r = rect != nullptr ? RECT{rect->left, rect->top, rect->right, rect->bottom} : RECT{};
    return ValidateRect(win32::hwnd(window), rect != nullptr ? &r : nullptr) != 0;
}

bool getUpdateRect(WindowHandle window, Rect* rect)
{
    RECT r{};
    // False also when nothing needs painting. The FALSE argument leaves the background unerased,
    // and a null rect merely asks whether there is an update area.
    if (window == 0 || !GetUpdateRect(win32::hwnd(window), &r, FALSE))
        return false;
    if (rect != nullptr)
        *rect = Rect{r.left, r.top, r.right, r.bottom};
    return true;
}

bool updateWindow(WindowHandle window)
{
    // UpdateWindow sends WM_PAINT straight to the window procedure, past the queue, and only if
    // the update area is not empty.
    return window != 0 && UpdateWindow(win32::hwnd(window)) != 0;
}

DeviceContextHandle beginPaint(WindowHandle window, PaintStruct* paint)
{
    if (window == 0 || !IsWindow(win32::hwnd(window)))
        return 0;
    PAINTSTRUCT native;
    const HDC dc = BeginPaint(win32::hwnd(window), &native);
    if (dc == nullptr)
        return 0;
    // The API's PaintStruct carries just part of the native record, so the full one is kept here
    // and endPaint finds it again through paint->hdc.
    paintsInProgress()[dc] = native;
    if (paint != nullptr) {
        paint->hdc = win32::handleOf(dc);
        paint->erase = native.fErase != 0;
        paint->paint =
            Rect{native.rcPaint.left, native.rcPaint.top, native.rcPaint.right, native.rcPaint.bottom};
    }
    return win32::handleOf(dc);
}

bool endPaint(WindowHandle window, const PaintStruct* paint)
{
    if (paint == nullptr)
        return false;
    const auto found = paintsInProgress().find(win32::hdc(paint->hdc));
    if (found == paintsInProgress().end())
        return false;
    // Copied out first, because erasing the entry destroys the record EndPaint needs. A second
    // endPaint for the same painting finds no entry and returns false.
    const PAINTSTRUCT native = found->second;
    paintsInProgress().erase(found);
    return EndPaint(win32::hwnd(window), &native) != 0;
}

DeviceContextHandle getDC(WindowHandle window)
{
    if (window == 0 || !IsWindow(win32::hwnd(window)))
        return 0;
    return win32::handleOf(GetDC(win32::hwnd(window)));
}

int releaseDC(WindowHandle window, DeviceContextHandle dc)
{
    return ReleaseDC(win32::hwnd(window), win32::hdc(dc));
}

WindowHandle windowFromDC(DeviceContextHandle dc)
{
    return dc == 0 ? 0 : win32::handleOf(WindowFromDC(win32::hdc(dc)));
}

}  // namespace platform
