// Pixel formats and WGL contexts.
#include "platform/gl_context.h"

#include <cstring>

#include "platform/win32/win32_platform.h"

namespace platform {

// Passes pixel format and context calls on to the system, with the project's handles in place of
// native ones and 0 for none. The order is the system's: choose a format, set it on the device
// context, create a context for it, then make that current before drawing. Descriptors cross over
// as raw bytes, which is why their sizes must match. Choosing, setting, creating and switching
// note the system's error on failure; the other calls only return their result.
static_assert(sizeof(PixelFormatDescriptor) == sizeof(PIXELFORMATDESCRIPTOR),
              "the descriptor is the system's record, field for field");

namespace {

PIXELFORMATDESCRIPTOR toNative(const PixelFormatDescriptor* request)
{
    PIXELFORMATDESCRIPTOR native;
    std::memcpy(&native, request, sizeof(native));
    return native;
}

}  // namespace

int choosePixelFormat(DeviceContextHandle dc, const PixelFormatDescriptor* request)
{
    if (dc == 0 || request == nullptr)
        return 0;
    const PIXELFORMATDESCRIPTOR native = toNative(request);
    const int format = ChoosePixelFormat(win32::hdc(dc), &native);
    if (format == 0)
        win32::noteFailure("ChoosePixelFormat");
    return format;
}

int describePixelFormat(DeviceContextHandle dc, int format, PixelFormatDescriptor* out)
{
    if (dc == 0)
        return 0;
    PIXELFORMATDESCRIPTOR native{};
    // Without a record to fill, the call serves to learn the number of formats, so index 1
    // replaces whatever the caller passed. On failure the result is 0 and out stays untouched.
    const int count =
        DescribePixelFormat(win32::hdc(dc), out != nullptr ? format : 1, sizeof(native), &native);
    if (out != nullptr && count != 0)
        std::memcpy(static_cast<void*>(out), &native, sizeof(native));
    return count;
}

bool setPixelFormat(DeviceContextHandle dc, int format, const PixelFormatDescriptor* request)
{
    if (dc == 0 || format == 0)
        return false;
    // The index alone selects the format, so a zeroed record will do when the caller gives none.
    PIXELFORMATDESCRIPTOR native{};
    if (request != nullptr)
        native = toNative(request);
    if (SetPixelFormat(win32::hdc(dc), format, &native))
        return true;
    win32::noteFailure("SetPixelFormat");
    return false;
}

int getPixelFormat(DeviceContextHandle dc)
{
    return dc == 0 ? 0 : GetPixelFormat(win32::hdc(dc));
}

GLContextHandle createGLContext(DeviceContextHandle dc)
{
    if (dc == 0)
        return 0;
    const HGLRC context = wglCreateContext(win32::hdc(dc));
    if (context == nullptr)
        win32::noteFailure("wglCreateContext");
    const GLContextHandle handle = win32::handleOf(context);
    // A context that has no handle could never be deleted by the caller, so it is released here.
    if (context != nullptr && handle == 0)
        wglDeleteContext(context);
    return handle;
}

bool makeCurrent(DeviceContextHandle dc, GLContextHandle context)
{
    // A context of 0 releases the thread's current one, and dc is ignored.
    if (context == 0)
        return wglMakeCurrent(nullptr, nullptr) != 0;
    if (wglMakeCurrent(win32::hdc(dc), win32::native<HGLRC>(context))) {
        // Applied only after a successful switch, as the WGL swap interval needs a current
        // context.
        win32::applySwapInterval();
        return true;
    }
    win32::noteFailure("wglMakeCurrent");
    return false;
}

GLContextHandle getCurrentContext()
{
    return win32::handleOf(wglGetCurrentContext());
}

bool deleteGLContext(GLContextHandle context)
{
    return context != 0 && wglDeleteContext(win32::native<HGLRC>(context)) != 0;
}

bool swapBuffers(DeviceContextHandle dc)
{
    return dc != 0 && SwapBuffers(win32::hdc(dc)) != 0;
}

}  // namespace platform
