// The table of device contexts.
#include <unordered_map>

#include "platform/paint.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

// Pointers to the entries survive insertions and rehashing, so one from findDeviceContext holds
// until that context is freed.
std::unordered_map<DeviceContextHandle, DeviceContext> gContexts;
// Starts at 1 because 0 means "no context". It only counts up, so a freed handle is not given to
// the next context.
DeviceContextHandle gNextContext = 1;

}  // namespace

DeviceContextHandle allocateDeviceContext(DeviceContextKind kind, WindowHandle window)
{
    const DeviceContextHandle handle = gNextContext++;
    DeviceContext dc;
    dc.kind = kind;
    dc.window = window;
    gContexts.emplace(handle, dc);
    return handle;
}

DeviceContext* findDeviceContext(DeviceContextHandle dc)
{
    auto it = gContexts.find(dc);
    return it != gContexts.end() ? &it->second : nullptr;
}

bool freeDeviceContext(DeviceContextHandle dc)
{
    return gContexts.erase(dc) != 0;
}

void freeDeviceContextsOf(WindowHandle window)
{
    for (auto it = gContexts.begin(); it != gContexts.end();) {
        // erase returns the following entry; stepping on from an erased iterator would be invalid.
        if (it->second.window == window)
            it = gContexts.erase(it);
        else
            ++it;
    }
}

}  // namespace platform::x11

namespace platform {

// Each call adds a new entry, even for the same window, which stays until releaseDC or
// freeDeviceContextsOf removes it.
DeviceContextHandle getDC(WindowHandle window)
{
    if (x11::findWindow(window) == nullptr)
        return 0;
    return x11::allocateDeviceContext(x11::DeviceContextKind::Window, window);
}

int releaseDC(WindowHandle window, DeviceContextHandle dc)
{
    x11::DeviceContext* context = x11::findDeviceContext(dc);
    // Only a window context, released with the window it was obtained for, is freed; otherwise the
    // table stays unchanged.
    if (context == nullptr || context->kind != x11::DeviceContextKind::Window || context->window != window)
        return 0;
    x11::freeDeviceContext(dc);
    return 1;
}

WindowHandle windowFromDC(DeviceContextHandle dc)
{
    x11::DeviceContext* context = x11::findDeviceContext(dc);
    return context != nullptr ? context->window : 0;
}

}  // namespace platform
