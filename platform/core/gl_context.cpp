// Pixel formats and GL contexts: the device context names the window, the
// window keeps its format, the backend has the formats and the contexts.
#include "platform/gl_context.h"
#include "platform/core/backend.h"
#include "platform/core/core.h"

namespace platform {

using core::backend;
using core::WindowEntry;

namespace {

// The live window behind a device context, with the connection open.
WindowEntry* glWindowOf(DeviceContextHandle dc)
{
    WindowEntry* window = core::windowOfDeviceContext(dc);
    if (window == nullptr || window->nativeLost || !backend().isOpen())
        return nullptr;
    return window;
}

}  // namespace

int choosePixelFormat(DeviceContextHandle dc, const PixelFormatDescriptor* request)
{
    if (request == nullptr || glWindowOf(dc) == nullptr || request->iPixelType != PFD_TYPE_RGBA)
        return 0;
    return backend().choosePixelFormat(*request);
}

int describePixelFormat(DeviceContextHandle dc, int format, PixelFormatDescriptor* out)
{
    if (glWindowOf(dc) == nullptr)
        return 0;
    return backend().describePixelFormat(format, out);
}

bool setPixelFormat(DeviceContextHandle dc, int format, const PixelFormatDescriptor* /*request*/)
{
    WindowEntry* window = glWindowOf(dc);
    if (window == nullptr || format < 1 || !backend().pixelFormatDrawsOnWindows(format))
        return false;
    if (window->pixelFormat != 0)
        return window->pixelFormat == format;
    window->pixelFormat = format;
    return true;
}

int getPixelFormat(DeviceContextHandle dc)
{
    WindowEntry* window = core::windowOfDeviceContext(dc);
    return window != nullptr ? window->pixelFormat : 0;
}

GLContextHandle createGLContext(DeviceContextHandle dc)
{
    WindowEntry* window = glWindowOf(dc);
    if (window == nullptr || window->pixelFormat == 0)
        return 0;
    return backend().createContext(*window);
}

bool makeCurrent(DeviceContextHandle dc, GLContextHandle context)
{
    if (!backend().isOpen())
        return false;
    if (context == 0)
        return backend().makeCurrent(nullptr, 0);
    WindowEntry* window = glWindowOf(dc);
    return window != nullptr && backend().makeCurrent(window, context);
}

GLContextHandle getCurrentContext()
{
    return backend().currentContext();
}

bool deleteGLContext(GLContextHandle context)
{
    return backend().isOpen() && backend().deleteContext(context);
}

bool swapBuffers(DeviceContextHandle dc)
{
    WindowEntry* window = glWindowOf(dc);
    if (window == nullptr || window->pixelFormat == 0)
        return false;
    return backend().swapBuffers(*window);
}

}  // namespace platform
