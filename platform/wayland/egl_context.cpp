// Pixel formats (EGL configurations that draw OpenGL on a window: those of
// 24-bit colour without alpha, see formats()) and legacy
// OpenGL contexts on EGL. A window gets its EGL surface the first time a
// context is made current on it, of the window's pixels at its scale
// (output_scale.cpp); from then on EGL owns its buffers. EGL itself
// never waits for the compositor's frame (interval 0): the swap interval is
// kept by frame_pacing.cpp, whose wait goes on taking events.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-egl.h>

#include <algorithm>
#include <string>

#include "platform/core/pixel_format_cost.h"
#include "platform/gl_context.h"
#include "platform/wayland/wayland_platform.h"
#include "platform/wayland/wayland_state.h"

namespace platform::wayland {
namespace {

// EGL reports sizes as signed integers while the descriptor has bytes, so a plain cast would wrap:
// 300 would become 44, where this gives 255, and a negative value gives 0.
std::uint8_t clampBits(EGLint bits)
{
    return static_cast<std::uint8_t>(std::clamp<EGLint>(bits, 0, 255));
}

// Opens and initializes the EGL display on first use. s.egl is assigned only after eglInitialize
// succeeds, so other functions can test it against EGL_NO_DISPLAY to know whether EGL is usable.
EGLDisplay eglDisplay(DisplayState& s)
{
    if (s.eglTried)
        return s.egl;
    // Set before the attempt, so a failure is remembered too: later calls return at once and the
    // failure is noted a single time, until freeEgl() clears the flag.
    s.eglTried = true;
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, s.display, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
        noteFailure("EGL cannot draw on the Wayland compositor (no EGL display)");
        return EGL_NO_DISPLAY;
    }
    s.egl = display;
    return s.egl;
}

const std::vector<core::OfferedPixelFormat>& formats(DisplayState& s)
{
    if (state().formatsLoaded)
        return state().formats;
    const EGLDisplay display = eglDisplay(s);
    if (display == EGL_NO_DISPLAY)
        return state().formats;
    state().formatsLoaded = true;
    EGLint count = 0;
    if (eglGetConfigs(display, nullptr, 0, &count) != EGL_TRUE || count <= 0)
        return state().formats;
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    eglGetConfigs(display, configs.data(), count, &count);
    configs.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (EGLConfig config : configs) {
        auto attribute = [&](EGLint name) {
            EGLint value = 0;
            eglGetConfigAttrib(display, config, name, &value);
            return value;
        };
        if ((attribute(EGL_SURFACE_TYPE) & EGL_WINDOW_BIT) == 0 ||
            (attribute(EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) == 0 ||
            attribute(EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER)
            continue;
        core::OfferedPixelFormat format;
        PixelFormatDescriptor& d = format.description;
        // Window surfaces on Wayland always draw to a back buffer.
        d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        d.iPixelType = PFD_TYPE_RGBA;
        d.cRedBits = clampBits(attribute(EGL_RED_SIZE));
        d.cGreenBits = clampBits(attribute(EGL_GREEN_SIZE));
        d.cBlueBits = clampBits(attribute(EGL_BLUE_SIZE));
        // The compositor's formats put red highest and blue lowest.
        d.cBlueShift = 0;
        d.cGreenShift = d.cBlueBits;
        d.cRedShift = clampBits(d.cBlueBits + d.cGreenBits);
        d.cColorBits = clampBits(d.cRedBits + d.cGreenBits + d.cBlueBits);
        d.cAlphaBits = clampBits(attribute(EGL_ALPHA_SIZE));
        if (d.cAlphaBits > 0)
            d.cAlphaShift = d.cColorBits;
        d.cDepthBits = clampBits(attribute(EGL_DEPTH_SIZE));
        d.cStencilBits = clampBits(attribute(EGL_STENCIL_SIZE));
        d.iLayerType = PFD_MAIN_PLANE;
        format.samples = attribute(EGL_SAMPLES);
        format.slow = attribute(EGL_CONFIG_CAVEAT) == EGL_SLOW_CONFIG;
        // As an X window of the desktop's 24-bit visual shows it: eight bits a channel, and no
        // alpha, which the compositor would blend the window with what lies below.
        format.drawsOnWindows = d.cRedBits == 8 && d.cGreenBits == 8 && d.cBlueBits == 8 && d.cAlphaBits == 0;
        state().configs.push_back(config);
        state().formats.push_back(format);
    }
    return state().formats;
}

// The configuration of a format number; null for none.
EGLConfig configOf(DisplayState& s, int number)
{
    const auto& all = formats(s);
    if (number < 1 || static_cast<std::size_t>(number) > all.size())
        return nullptr;
    return state().configs[static_cast<std::size_t>(number) - 1];
}

// eglGetError clears the error it returns, so this must run right after the failing call and once
// per failure. The code 0x3009 becomes "EGL error 0x3009".
std::string eglErrorText()
{
    return "EGL error 0x" + [] {
        char text[16];
        std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(eglGetError()));
        return std::string(text);
    }();
}

bool makeEglSurface(DisplayState& s, Surface& surface, const WindowEntry& window)
{
    if (surface.eglSurface != EGL_NO_SURFACE)
        return true;
    const EGLConfig config = configOf(s, window.pixelFormat);
    if (config == nullptr) {
        noteFailure("the window has no EGL pixel format");
        return false;
    }
    // The window's pixels at its scale; the scale goes with the first frame.
    beginGlScale(surface);
    surface.eglUnitsWidth = std::max(window.width, 1);
    surface.eglUnitsHeight = std::max(window.height, 1);
    surface.eglWindow = wl_egl_window_create(surface.surface, eglPixels(surface, surface.eglUnitsWidth),
                                             eglPixels(surface, surface.eglUnitsHeight));
    if (surface.eglWindow == nullptr) {
        noteFailure("cannot make an EGL window of the Wayland surface");
        return false;
    }
    surface.eglSurface = eglCreatePlatformWindowSurface(s.egl, config, surface.eglWindow, nullptr);
    if (surface.eglSurface == EGL_NO_SURFACE) {
        noteFailure("cannot make an EGL window surface: " + eglErrorText());
        wl_egl_window_destroy(surface.eglWindow);
        surface.eglWindow = nullptr;
        return false;
    }
    surface.eglFormat = window.pixelFormat;
    return true;
}

}  // namespace

const std::vector<core::OfferedPixelFormat>& eglConfigFormats()
{
    static const std::vector<core::OfferedPixelFormat> none;
    DisplayState* s = openedDisplayState();
    return s != nullptr ? formats(*s) : none;
}

std::string noEglConfigReason()
{
    // Without an EGL display the reason is already noted.
    DisplayState* s = openedDisplayState();
    return s != nullptr && s->egl != EGL_NO_DISPLAY
               ? "EGL offers no configuration that draws OpenGL on a Wayland window"
               : "";
}

core::NativeContext createEglContext(const WindowEntry& window)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return 0;
    const EGLConfig config = configOf(*s, window.pixelFormat);
    if (config == nullptr)
        return 0;
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
        noteFailure("EGL offers no desktop OpenGL: " + eglErrorText());
        return 0;
    }
    // No attributes: a compatibility context of the newest version the driver has.
    EGLContext context = eglCreateContext(s->egl, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) {
        noteFailure("cannot create an EGL context: " + eglErrorText());
        return 0;
    }
    return reinterpret_cast<core::NativeContext>(context);
}

bool bindEglContext(const WindowEntry* window, core::NativeContext context)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr || s->egl == EGL_NO_DISPLAY)
        return false;
    if (window == nullptr || context == 0) {
        eglMakeCurrent(s->egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        return true;
    }
    Surface& surface = *surfaceOf(*window);
    if (!makeEglSurface(*s, surface, *window))
        return false;
    if (eglMakeCurrent(s->egl, surface.eglSurface, surface.eglSurface,
                       reinterpret_cast<EGLContext>(context)) != EGL_TRUE) {
        noteFailure("cannot make the EGL context current: " + eglErrorText());
        return false;
    }
    eglSwapInterval(s->egl, 0);
    return true;
}

// If the context is still current on some thread, EGL puts off its destruction until it is
// released there.
void destroyEglContext(core::NativeContext context)
{
    if (DisplayState* s = openedDisplayState(); s != nullptr && s->egl != EGL_NO_DISPLAY)
        eglDestroyContext(s->egl, reinterpret_cast<EGLContext>(context));
}

bool swapWindowBuffers(const WindowEntry& window, bool current)
{
    DisplayState* s = openedDisplayState();
    Surface& surface = *surfaceOf(window);
    if (s == nullptr || surface.eglSurface == EGL_NO_SURFACE || !current)
        return s != nullptr && surface.eglSurface != EGL_NO_SURFACE;
    // A hidden top-level window shows nothing; its buffer would map it unconfigured.
    if (!surface.child && (!surface.shown || !surface.configured))
        return true;
    awaitFrame(*s, surface, swapIntervalRequest() > 0);
    askForFrame(surface);
    commitFrameScale(surface);
    const bool swapped = eglSwapBuffers(s->egl, surface.eglSurface) == EGL_TRUE;
    rescaleAfterSwap(surface);
    return swapped;
}

void resizeEglSurface(Surface& surface, std::int32_t width, std::int32_t height)
{
    if (surface.eglWindow == nullptr)
        return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    // A viewport's size goes with the first frame of the new size.
    if (width != surface.eglUnitsWidth || height != surface.eglUnitsHeight)
        surface.frameScaleToCommit = true;
    surface.eglUnitsWidth = width;
    surface.eglUnitsHeight = height;
    wl_egl_window_resize(surface.eglWindow, eglPixels(surface, width), eglPixels(surface, height), 0, 0);
}

void destroyEglSurface(DisplayState& s, Surface& surface)
{
    if (surface.eglSurface != EGL_NO_SURFACE) {
        if (eglGetCurrentSurface(EGL_DRAW) == surface.eglSurface)
            eglMakeCurrent(s.egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroySurface(s.egl, surface.eglSurface);
        surface.eglSurface = EGL_NO_SURFACE;
    }
    if (surface.eglWindow != nullptr) {
        wl_egl_window_destroy(surface.eglWindow);
        surface.eglWindow = nullptr;
    }
    endGlScale(surface);
}

void freeEgl(DisplayState& s)
{
    if (s.egl != EGL_NO_DISPLAY) {
        eglMakeCurrent(s.egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglTerminate(s.egl);
    }
    s.egl = EGL_NO_DISPLAY;
    s.eglTried = false;
    state().configs.clear();
    state().formats.clear();
    state().formatsLoaded = false;
}

}  // namespace platform::wayland
