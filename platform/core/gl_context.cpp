// Pixel formats and GL contexts: the device context names the window, the
// window keeps its format, the backend has the formats. The core keeps the
// table of contexts (each made for one format) and which one is current on
// which window; the backend only makes, binds, frees and swaps native ones.
#include "platform/gl_context.h"

#include <string>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/core/core_state.h"

namespace platform::core {
namespace {

// The live window behind a device context, with the connection open.
WindowEntry* glWindowOf(DeviceContextHandle dc)
{
    WindowEntry* window = windowOfDeviceContext(dc);
    // A window destroyed by somebody else still has its record, so finding the entry is not
    // enough: nativeLost must be checked before the backend is given the window.
    if (window == nullptr || window->nativeLost) {
        noteFailure("the device context " + std::to_string(dc) + " belongs to no live window");
        return nullptr;
    }
    // A closed connection also gives null, but notes no reason.
    return backend().isOpen() ? window : nullptr;
}

// Notes the reason itself when the handle is unknown, so callers just return their failure value.
GLContextEntry* findContext(GLContextHandle context)
{
    auto it = state().glContexts.find(context);
    if (it == state().glContexts.end()) {
        noteFailure("there is no GL context " + std::to_string(context));
        return nullptr;
    }
    return &it->second;
}

// The context and window fields are cleared together; swapBuffers() and glWindowDestroyed() rely
// on the window field being 0 when nothing is current.
void releaseCurrent()
{
    backend().makeCurrent(nullptr, 0);
    state().currentGLContext = 0;
    state().currentGLWindow = 0;
}

}  // namespace

// Clears the record even when the backend is closed and cannot be told. The context stays in the
// table and can still be made current on another window of the same format.
void glWindowDestroyed(const WindowEntry& window)
{
    if (state().currentGLWindow == 0 || state().currentGLWindow != window.handle)
        return;
    if (backend().isOpen())
        backend().makeCurrent(nullptr, 0);
    state().currentGLContext = 0;
    state().currentGLWindow = 0;
}

}  // namespace platform::core

namespace platform {

using core::backend;
using core::WindowEntry;

// Returns a format number counted from 1, or 0 when refused, a value setPixelFormat() turns down
// without replacing the reason.
int choosePixelFormat(DeviceContextHandle dc, const PixelFormatDescriptor* request)
{
    if (request == nullptr || core::glWindowOf(dc) == nullptr)
        return 0;
    if (request->iPixelType != PFD_TYPE_RGBA) {
        core::noteFailure("only RGBA pixel formats are offered");
        return 0;
    }
    const int best = core::closestPixelFormat(backend().pixelFormats(), *request);
    if (best == 0) {
        // An empty reason passed to noteFailure() would wipe the one already kept, so only a real
        // one is passed on.
        const std::string reason = backend().noPixelFormatReason();
        if (!reason.empty())
            core::noteFailure(reason);
    }
    return best;
}

// The return value is the number of formats, whatever format was asked for, so a caller can learn
// the range first. With 3 formats, 1 to 3 fill *out, while 0 or 4 leave it untouched and still
// return 3.
int describePixelFormat(DeviceContextHandle dc, int format, PixelFormatDescriptor* out)
{
    if (core::glWindowOf(dc) == nullptr)
        return 0;
    const std::vector<core::OfferedPixelFormat>& formats = backend().pixelFormats();
    if (out != nullptr && format >= 1 && static_cast<std::size_t>(format) <= formats.size())
        *out = formats[static_cast<std::size_t>(format) - 1].description;
    return static_cast<int>(formats.size());
}

bool setPixelFormat(DeviceContextHandle dc, int format, const PixelFormatDescriptor* /*request*/)
{
    WindowEntry* window = core::glWindowOf(dc);
    // Format 0 is what a refused choosePixelFormat gave, whose reason stays.
    if (window == nullptr || format < 1)
        return false;
    const std::vector<core::OfferedPixelFormat>& formats = backend().pixelFormats();
    // The range is tested first, so the lookup at format - 1 stays inside the list.
    if (static_cast<std::size_t>(format) > formats.size() ||
        !formats[static_cast<std::size_t>(format) - 1].drawsOnWindows) {
        core::noteFailure("the pixel format " + std::to_string(format) + " cannot draw on a window");
        return false;
    }
    // A window's format is set once. Asking for the same one again succeeds; a different one is
    // refused, since contexts are matched to windows by this number.
    if (window->pixelFormat != 0) {
        if (window->pixelFormat == format)
            return true;
        core::noteFailure("the window already has the pixel format " + std::to_string(window->pixelFormat));
        return false;
    }
    window->pixelFormat = format;
    return true;
}

// Looks the window up directly, not through glWindowOf(), so it also answers for a window whose
// native side is lost or while the connection is closed.
int getPixelFormat(DeviceContextHandle dc)
{
    WindowEntry* window = core::windowOfDeviceContext(dc);
    return window != nullptr ? window->pixelFormat : 0;
}

GLContextHandle createGLContext(DeviceContextHandle dc)
{
    WindowEntry* window = core::glWindowOf(dc);
    // A window without a format is what a refused setPixelFormat left, whose reason stays.
    if (window == nullptr || window->pixelFormat == 0)
        return 0;
    // Must come before the context is made, as the allocator setting is meant to be in place
    // before the driver's first one.
    core::keepDriverBlocks();
    const core::NativeContext native = backend().createContext(*window);
    if (native == 0)
        return 0;
    // Callers get the core's own number, not the native context. The window's format is stored
    // with it for makeCurrent() to compare.
    const GLContextHandle handle = core::state().nextGLContext++;
    core::state().glContexts.emplace(handle, core::GLContextEntry{native, window->pixelFormat});
    return handle;
}

bool makeCurrent(DeviceContextHandle dc, GLContextHandle context)
{
    if (!backend().isOpen())
        return false;
    // Context 0 releases whatever is current. The device context is not looked at, so this works
    // even after its window has gone.
    if (context == 0) {
        core::releaseCurrent();
        return true;
    }
    WindowEntry* window = core::glWindowOf(dc);
    // The context is looked up only if the window was found; otherwise a second refusal could
    // replace the reason just noted for the window.
    const core::GLContextEntry* entry = window != nullptr ? core::findContext(context) : nullptr;
    if (entry == nullptr)
        return false;
    if (entry->format != window->pixelFormat) {
        core::noteFailure("the GL context " + std::to_string(context) + " was made for the pixel format " +
                          std::to_string(entry->format) + ", the window has " +
                          std::to_string(window->pixelFormat));
        return false;
    }
    if (!backend().makeCurrent(window, entry->native))
        return false;
    // Recorded only after the backend has agreed, so a failed switch leaves the earlier context
    // and window on record.
    core::state().currentGLContext = context;
    core::state().currentGLWindow = window->handle;
    return true;
}

GLContextHandle getCurrentContext()
{
    return core::state().currentGLContext;
}

bool deleteGLContext(GLContextHandle context)
{
    if (!backend().isOpen())
        return false;
    const core::GLContextEntry* entry = core::findContext(context);
    if (entry == nullptr)
        return false;
    const core::NativeContext native = entry->native;
    // A context that is current is released before it is deleted, so neither the backend nor the
    // record is left using one that no longer exists.
    if (core::state().currentGLContext == context)
        core::releaseCurrent();
    backend().deleteContext(native);
    core::state().glContexts.erase(context);
    return true;
}

bool swapBuffers(DeviceContextHandle dc)
{
    WindowEntry* window = core::glWindowOf(dc);
    if (window == nullptr || window->pixelFormat == 0)
        return false;
    // The second argument tells the backend whether the window being swapped is the one with the
    // current context; a swap is passed on in both cases.
    return backend().swapBuffers(*window, window->handle == core::state().currentGLWindow);
}

}  // namespace platform
