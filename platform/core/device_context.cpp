// The table of device contexts.

#include "platform/core/core.h"
#include "platform/core/core_state.h"
#include "platform/paint.h"

namespace platform::core {

// Hands out numbered device contexts and finds them again in one table in the shared core state.
// An entry holds a kind and a window handle, not a pointer, so the window is looked up anew when
// needed and may be gone by then. getDC adds entries of the Window kind, releaseDC removes only
// those, and freeDeviceContextsOf drops whatever a window still holds.
DeviceContextHandle allocateDeviceContext(DeviceContextKind kind, WindowHandle window)
{
    const DeviceContextHandle handle = state().nextDeviceContext++;
    DeviceContext dc;
    dc.kind = kind;
    dc.window = window;
    state().deviceContexts.emplace(handle, dc);
    return handle;
}

DeviceContext* findDeviceContext(DeviceContextHandle dc)
{
    auto it = state().deviceContexts.find(dc);
    return it != state().deviceContexts.end() ? &it->second : nullptr;
}

bool freeDeviceContext(DeviceContextHandle dc)
{
    return state().deviceContexts.erase(dc) != 0;
}

WindowEntry* windowOfDeviceContext(DeviceContextHandle dc)
{
    DeviceContext* context = findDeviceContext(dc);
    return context != nullptr ? findWindow(context->window) : nullptr;
}

void freeDeviceContextsOf(WindowHandle window)
{
    // erase returns the iterator after the removed entry, so the loop advances by itself only past
    // entries it keeps.
    for (auto it = state().deviceContexts.begin(); it != state().deviceContexts.end();) {
        if (it->second.window == window)
            it = state().deviceContexts.erase(it);
        else
            ++it;
    }
}

}  // namespace platform::core

namespace platform {

DeviceContextHandle getDC(WindowHandle window)
{
    if (core::findWindow(window) == nullptr) {
        core::noteFailure(core::noWindowReason(window, "the window"));
        return 0;
    }
    return core::allocateDeviceContext(core::DeviceContextKind::Window, window);
}

int releaseDC(WindowHandle window, DeviceContextHandle dc)
{
    core::DeviceContext* context = core::findDeviceContext(dc);
    // A handle of another kind, or one taken for a different window, is refused and stays in the
    // table.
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
