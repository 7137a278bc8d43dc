// The table of device contexts.
#include <unordered_map>

#include "platform/core/core.h"
#include "platform/paint.h"

namespace platform::core {
namespace {

std::unordered_map<DeviceContextHandle, DeviceContext> gContexts;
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

WindowEntry* windowOfDeviceContext(DeviceContextHandle dc)
{
    DeviceContext* context = findDeviceContext(dc);
    return context != nullptr ? findWindow(context->window) : nullptr;
}

void freeDeviceContextsOf(WindowHandle window)
{
    for (auto it = gContexts.begin(); it != gContexts.end();) {
        if (it->second.window == window)
            it = gContexts.erase(it);
        else
            ++it;
    }
}

}  // namespace platform::core

namespace platform {

DeviceContextHandle getDC(WindowHandle window)
{
    if (core::findWindow(window) == nullptr)
        return 0;
    return core::allocateDeviceContext(core::DeviceContextKind::Window, window);
}

int releaseDC(WindowHandle window, DeviceContextHandle dc)
{
    core::DeviceContext* context = core::findDeviceContext(dc);
    if (context == nullptr || context->kind != core::DeviceContextKind::Window || context->window != window)
        return 0;
    core::freeDeviceContext(dc);
    return 1;
}

WindowHandle windowFromDC(DeviceContextHandle dc)
{
    core::DeviceContext* context = core::findDeviceContext(dc);
    return context != nullptr ? context->window : 0;
}

}  // namespace platform
