// Pixel formats and OpenGL rendering contexts of windows.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

constexpr std::uint32_t PFD_DOUBLEBUFFER = 0x00000001;
constexpr std::uint32_t PFD_STEREO = 0x00000002;
constexpr std::uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr std::uint32_t PFD_DRAW_TO_BITMAP = 0x00000008;
constexpr std::uint32_t PFD_SUPPORT_GDI = 0x00000010;
constexpr std::uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
constexpr std::uint32_t PFD_GENERIC_FORMAT = 0x00000040;
constexpr std::uint32_t PFD_GENERIC_ACCELERATED = 0x00001000;
constexpr std::uint32_t PFD_DOUBLEBUFFER_DONTCARE = 0x40000000;
constexpr std::uint32_t PFD_STEREO_DONTCARE = 0x80000000;

constexpr std::uint8_t PFD_TYPE_RGBA = 0;
constexpr std::uint8_t PFD_TYPE_COLORINDEX = 1;
constexpr std::uint8_t PFD_MAIN_PLANE = 0;

// The pixel-format request and description, field for field the customary
// 40-byte record.
struct PixelFormatDescriptor {
    std::uint16_t nSize = 40;
    std::uint16_t nVersion = 1;
    std::uint32_t dwFlags = 0;
    std::uint8_t iPixelType = PFD_TYPE_RGBA;
    std::uint8_t cColorBits = 0;
    std::uint8_t cRedBits = 0;
    std::uint8_t cRedShift = 0;
    std::uint8_t cGreenBits = 0;
    std::uint8_t cGreenShift = 0;
    std::uint8_t cBlueBits = 0;
    std::uint8_t cBlueShift = 0;
    std::uint8_t cAlphaBits = 0;
    std::uint8_t cAlphaShift = 0;
    std::uint8_t cAccumBits = 0;
    std::uint8_t cAccumRedBits = 0;
    std::uint8_t cAccumGreenBits = 0;
    std::uint8_t cAccumBlueBits = 0;
    std::uint8_t cAccumAlphaBits = 0;
    std::uint8_t cDepthBits = 0;
    std::uint8_t cStencilBits = 0;
    std::uint8_t cAuxBuffers = 0;
    std::uint8_t iLayerType = 0;
    std::uint8_t bReserved = 0;
    std::uint32_t dwLayerMask = 0;
    std::uint32_t dwVisibleMask = 0;
    std::uint32_t dwDamageMask = 0;
};

// The format (1-based) closest to the request among those that can draw to a
// window with OpenGL: RGBA, then double buffering as asked, then no buffer
// that was asked for missing altogether, then the smallest shortfall of
// colour, depth, alpha, stencil and accumulation bits, then the fewest extra
// bits. 0 when there is none (no display, no GLX, a bad device context).
int choosePixelFormat(DeviceContextHandle dc, const PixelFormatDescriptor* request);

// Fills *out (when not null) with format number `format`; returns the number
// of formats (0 without GLX or for a bad device context).
int describePixelFormat(DeviceContextHandle dc, int format, PixelFormatDescriptor* out);

// Gives the window of dc the format; a window's format is set once. False for
// format 0, an unknown format or window, a format whose visual does not match
// the window's (choosePixelFormat never offers one), or a second, different
// format.
bool setPixelFormat(DeviceContextHandle dc, int format, const PixelFormatDescriptor* request);
int getPixelFormat(DeviceContextHandle dc);

// A legacy (compatibility) OpenGL context for the format of dc's window; 0
// when the window has no format or the context cannot be made.
GLContextHandle createGLContext(DeviceContextHandle dc);

// Makes context current on dc's window; context 0 releases the current one.
bool makeCurrent(DeviceContextHandle dc, GLContextHandle context);
GLContextHandle getCurrentContext();
// Deletes a context, releasing it first when it is current.
bool deleteGLContext(GLContextHandle context);

// Shows the back buffer of a double-buffered window.
bool swapBuffers(DeviceContextHandle dc);

// The swap interval makeCurrent asks the driver for, where it offers one (GLX_EXT_swap_control,
// GLX_MESA_swap_control, WGL_EXT_swap_control): 1, one swap per display refresh, unless the
// environment variable LUMORA_SWAP_INTERVAL holds another count of refreshes (0: swap at once,
// as the tests and benchmarks do). A value that is no number from 0 to 16 counts as unset.
int swapIntervalRequest();

}  // namespace platform
