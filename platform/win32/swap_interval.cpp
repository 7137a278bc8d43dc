// One buffer swap per display refresh where the WGL driver offers it, so the frame rate (and
// everything a program does per frame) follows the screen instead of the machine's speed.
#include "platform/gl_context.h"
#include "platform/gl_extension_list.h"
#include "platform/win32/win32_platform.h"

#include <GL/gl.h>

namespace platform::win32 {
namespace {

using GetExtensionsStringExt = const char*(WINAPI*)();
using SwapIntervalExt = BOOL(WINAPI*)(int);

template <typename Function>
Function procAddress(const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}

}  // namespace

void applySwapInterval()
{
    // Drivers name WGL extensions in one of the two lists.
    const char* extensions = nullptr;
    if (auto wglExtensions = procAddress<GetExtensionsStringExt>("wglGetExtensionsStringEXT"))
        extensions = wglExtensions();
    if (!extensionListed(extensions, "WGL_EXT_swap_control"))
        extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensionListed(extensions, "WGL_EXT_swap_control"))
        return;
    if (auto set = procAddress<SwapIntervalExt>("wglSwapIntervalEXT"))
        set(swapIntervalRequest());
}

}  // namespace platform::win32
