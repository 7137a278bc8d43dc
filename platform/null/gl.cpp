// GL on the backend without a display: one pixel format, and contexts and
// swaps that are only counted.
#include "platform/null/null_state.h"

namespace platform::null {
namespace {

// One format: double-buffered RGBA with depth and stencil.
PixelFormatDescriptor theFormat()
{
    PixelFormatDescriptor d;
    d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    d.iPixelType = PFD_TYPE_RGBA;
    d.cColorBits = 24;
    d.cRedBits = d.cGreenBits = d.cBlueBits = 8;
    d.cRedShift = 16;
    d.cGreenShift = 8;
    d.cAlphaBits = 8;
    d.cDepthBits = 24;
    d.cStencilBits = 8;
    return d;
}

}  // namespace

const std::vector<core::OfferedPixelFormat>& theFormats()
{
    static const std::vector<core::OfferedPixelFormat> formats{{theFormat(), 0, false, true}};
    return formats;
}

std::string noFormatReason()
{
    return "";
}

core::NativeContext createTheContext(const WindowEntry&)
{
    ++state().counters.contextsCreated;
    return state().nextContext++;
}

bool bindContext(const WindowEntry*, core::NativeContext)
{
    return true;
}

void deleteTheContext(core::NativeContext)
{
    ++state().counters.contextsDeleted;
}

bool countSwap(const WindowEntry& window, bool)
{
    NativeRecord* native = recordOf(window);
    if (native == nullptr)
        return false;
    ++native->record.swaps;
    ++state().counters.swaps;
    return true;
}

}  // namespace platform::null
