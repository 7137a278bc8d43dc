// The fixed pixel format (platform/core/fixed_pixel_format.h).
#include "platform/core/fixed_pixel_format.h"

namespace platform::core {
namespace {

PixelFormatDescriptor rgbaWithDepthAndStencil()
{
    PixelFormatDescriptor d;
    d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    d.iPixelType = PFD_TYPE_RGBA;
    // Counts red, green and blue at 8 bits each; the 8 alpha bits are given separately.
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

const std::vector<OfferedPixelFormat>& fixedPixelFormat()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Its one entry is format 1 wherever formats are numbered from 1.
    static const std::vector<OfferedPixelFormat> formats{{rgbaWithDepthAndStencil(), 0, false, true}};
    return formats;
}

}  // namespace platform::core
