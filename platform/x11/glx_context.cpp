// Pixel formats (GLX framebuffer configurations that can draw to a window)
// and legacy OpenGL rendering contexts.
#include <GL/glx.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/pixel_format_cost.h"
#include "platform/x11/channel_placement.h"
#include "platform/x11/x11_platform.h"
#include "platform/x11/x11_state.h"

namespace platform::x11 {
namespace {

// Brings a GLX attribute or a sum of them into the one-byte fields of the pixel format
// description. A plain cast would wrap, so 256 would read as 0; here it becomes 255, and a
// negative value becomes 0.
std::uint8_t clampBits(int bits)
{
    return static_cast<std::uint8_t>(std::clamp(bits, 0, 255));
}

// Fills the list on the first call and returns the stored one afterwards. It also fills
// state().configs in step with it, so entry i of both lists describes the same configuration;
// createGlxContext relies on this.
const std::vector<core::OfferedPixelFormat>& formats(DisplayState& s)
{
    if (state().formatsLoaded || !s.hasGlx)
        return state().formats;
    // Set before the query, so an empty or failed answer is remembered too and the server is asked
    // once.
    state().formatsLoaded = true;
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(s.display, s.screen, &count);
    if (configs == nullptr)
        return state().formats;
    for (int i = 0; i < count; ++i) {
        auto attribute = [&](int name) {
            // Starts at 0, so a query that stores nothing reads as an absent feature or a size of
            // zero.
            int value = 0;
            glXGetFBConfigAttrib(s.display, configs[i], name, &value);
            return value;
        };
        // Kept are configurations that can draw to a window, render RGBA and have an X visual. The
        // RGBA bit matches the GLX_RGBA_TYPE that createGlxContext asks for.
        if ((attribute(GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) == 0 ||
            (attribute(GLX_RENDER_TYPE) & GLX_RGBA_BIT) == 0 || !attribute(GLX_X_RENDERABLE))
            continue;
        XVisualInfo* visual = glXGetVisualFromFBConfig(s.display, configs[i]);
        if (visual == nullptr)
            continue;
        core::OfferedPixelFormat format;
        // Only a configuration of the default visual's depth draws on the program's windows.
        format.drawsOnWindows = visual->depth == s.depth;
        PixelFormatDescriptor& d = format.description;
        d.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
        if (attribute(GLX_DOUBLEBUFFER))
            d.dwFlags |= PFD_DOUBLEBUFFER;
        if (attribute(GLX_STEREO))
            d.dwFlags |= PFD_STEREO;
        d.iPixelType = PFD_TYPE_RGBA;
        d.cRedBits = clampBits(attribute(GLX_RED_SIZE));
        d.cGreenBits = clampBits(attribute(GLX_GREEN_SIZE));
        d.cBlueBits = clampBits(attribute(GLX_BLUE_SIZE));
        d.cRedShift = clampBits(static_cast<int>(ChannelPlacement(visual->red_mask).shift));
        d.cGreenShift = clampBits(static_cast<int>(ChannelPlacement(visual->green_mask).shift));
        d.cBlueShift = clampBits(static_cast<int>(ChannelPlacement(visual->blue_mask).shift));
        // The sum is made as an int before it is clamped: 8, 8 and 8 bits give 24. Alpha is left
        // out of it, while the accumulation total below counts its alpha, so four times 16 gives
        // 64.
        d.cColorBits = clampBits(d.cRedBits + d.cGreenBits + d.cBlueBits);
        d.cAlphaBits = clampBits(attribute(GLX_ALPHA_SIZE));
        d.cAccumRedBits = clampBits(attribute(GLX_ACCUM_RED_SIZE));
        d.cAccumGreenBits = clampBits(attribute(GLX_ACCUM_GREEN_SIZE));
        d.cAccumBlueBits = clampBits(attribute(GLX_ACCUM_BLUE_SIZE));
        d.cAccumAlphaBits = clampBits(attribute(GLX_ACCUM_ALPHA_SIZE));
        d.cAccumBits = clampBits(d.cAccumRedBits + d.cAccumGreenBits + d.cAccumBlueBits + d.cAccumAlphaBits);
        d.cDepthBits = clampBits(attribute(GLX_DEPTH_SIZE));
        d.cStencilBits = clampBits(attribute(GLX_STENCIL_SIZE));
        d.cAuxBuffers = clampBits(attribute(GLX_AUX_BUFFERS));
        d.iLayerType = PFD_MAIN_PLANE;
        format.samples = attribute(GLX_SAMPLES);
        format.slow = attribute(GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG;
        XFree(visual);
        // Both lists grow together, after the last continue, so a skipped configuration leaves no
        // gap in either.
        state().configs.push_back(configs[i]);
        state().formats.push_back(format);
    }
    // Frees the array only; the configuration handles copied from it stay usable with the
    // connection.
    XFree(configs);
    return state().formats;
}

const char* visualClassName(int visualClass)
{
    switch (visualClass) {
        case StaticGray:
            return "StaticGray";
        case GrayScale:
            return "GrayScale";
        case StaticColor:
            return "StaticColor";
        case PseudoColor:
            return "PseudoColor";
        case TrueColor:
            return "TrueColor";
        default:
            return "DirectColor";
    }
}

// Why no format can draw on the windows of the display.
std::string noFormatReason(const DisplayState& s, bool anyFormat)
{
    // Three cases from the most basic to the most specific: no GLX at all, no usable
    // configuration, and configurations that exist but not for this visual.
    const std::string display = "the X display \"" + s.name + "\"";
    const std::string visual =
        std::to_string(s.depth) + "-bit " + visualClassName(s.visual->c_class) + " default visual";
    if (!s.hasGlx)
        return display + " has no GLX extension (its " + visual + ")";
    if (!anyFormat)
        return display + " offers no GLX configuration that draws to a window (its " + visual + ")";
    // Reached when the list has entries, without looking at their drawsOnWindows. The text
    // therefore holds only if the caller has already found that none of them draws on the windows.
    return display + " offers no GLX configuration for its " + visual;
}

}  // namespace

const std::vector<core::OfferedPixelFormat>& fbConfigFormats()
{
    // Gives the returned reference something lasting to refer to while the display is closed.
    static const std::vector<core::OfferedPixelFormat> none;
    DisplayState* s = openedDisplayState();
    return s != nullptr ? formats(*s) : none;
}

std::string noFbConfigReason()
{
    DisplayState* s = openedDisplayState();
    // formats() also loads the list if nobody has asked for it yet, so the reason rests on a real
    // query. A closed display gives an empty string.
    return s != nullptr ? noFormatReason(*s, !formats(*s).empty()) : std::string();
}

core::NativeContext createGlxContext(const WindowEntry& window)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return 0;
    // Pixel format numbers count from 1: format 1 is configs[0]. The window must already have a
    // format from the loaded list, because the index is not checked here.
    const GLXFBConfig config = state().configs[static_cast<std::size_t>(window.pixelFormat) - 1];
    GLXContext context = nullptr;
    {
        // The server's refusal arrives as an X error after the call has returned. failed() syncs
        // to collect it, and the inner scope ends the trap once its text has been used.
        ErrorTrap trap;
        context = glXCreateNewContext(s->display, config, GLX_RGBA_TYPE, nullptr, True);
        if (trap.failed()) {
            noteFailure("cannot create a GLX context: " + trap.errorText());
            // Xlib may hand out a context before the server has refused it, so the client's side
            // of it still has to be released.
            if (context != nullptr)
                glXDestroyContext(s->display, context);
            return 0;
        }
    }
    // A null context without any X error, so there is no error text to add to the message.
    if (context == nullptr) {
        noteFailure("cannot create a GLX context on the X display \"" + s->name + "\"");
        return 0;
    }
    return reinterpret_cast<core::NativeContext>(context);
}

bool bindGlxContext(const WindowEntry* window, core::NativeContext context)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return false;
    // With no window or no context the current context is released, which counts as success
    // whatever GLX returns.
    if (window == nullptr || context == 0) {
        glXMakeCurrent(s->display, None, nullptr);
        return true;
    }
    ErrorTrap trap;
    const bool made =
        glXMakeCurrent(s->display, xwindowOf(*window), reinterpret_cast<GLXContext>(context)) == True;
    // A True result alone is not enough, as an error may still be on its way; failed() syncs to
    // find out. When made is already false that sync is skipped here and happens while the message
    // is built.
    if (!made || trap.failed()) {
        noteFailure("cannot make the GLX context current" +
                    (trap.failed() ? ": " + trap.errorText() : std::string()));
        return false;
    }
    // Done after the bind has succeeded, for the drawable that is now current.
    applySwapInterval(*s, xwindowOf(*window));
    return true;
}

void destroyGlxContext(core::NativeContext context)
{
    if (DisplayState* s = openedDisplayState())
        glXDestroyContext(s->display, reinterpret_cast<GLXContext>(context));
}

bool swapWindowBuffers(const WindowEntry& window, bool current)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return false;
    // The usual path for each frame: no trap and no sync, so a swap costs no round trip to the
    // server, and an error it causes is not reflected in the result.
    if (current) {
        glXSwapBuffers(s->display, xwindowOf(window));
        return true;
    }
    // A window no context has drawn on is not known to GLX yet.
    ErrorTrap trap;
    glXSwapBuffers(s->display, xwindowOf(window));
    return !trap.failed();
}

}  // namespace platform::x11
