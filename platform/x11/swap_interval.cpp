// One buffer swap per display refresh where the GLX driver offers it, so the frame rate (and
// everything a program does per frame) follows the screen instead of the machine's speed.
#include <GL/glx.h>

#include "platform/gl_context.h"
#include "platform/gl_extension_list.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
using SwapIntervalMesa = int (*)(unsigned);

template <typename Function>
Function procAddress(const char* name)
{
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace

void applySwapInterval(DisplayState& state, ::Window drawable)
{
    const char* extensions = glXQueryExtensionsString(state.display, state.screen);
    const int interval = swapIntervalRequest();
    if (extensionListed(extensions, "GLX_EXT_swap_control")) {
        if (auto set = procAddress<SwapIntervalExt>("glXSwapIntervalEXT")) {
            ErrorTrap trap;
            set(state.display, drawable, interval);
            return;
        }
    }
    if (extensionListed(extensions, "GLX_MESA_swap_control")) {
        if (auto set = procAddress<SwapIntervalMesa>("glXSwapIntervalMESA"))
            set(static_cast<unsigned>(interval));
    }
}

}  // namespace platform::x11
