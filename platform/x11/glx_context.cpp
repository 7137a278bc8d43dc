// Pixel formats (GLX framebuffer configurations that can draw to a window)
// and legacy OpenGL rendering contexts.
#include <GL/glx.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/x11/channel_placement.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

// Presents GLX framebuffer configurations as numbered pixel formats and manages the contexts made
// from them. formats() reads the list from the server once and keeps it; a format's number is its
// index in that list plus one, which leaves 0 to mean none, so the order of the list must not
// change once numbers are handed out. chooseFbConfig() ranks the entries by cost(), and
// createGlxContext() turns the number stored in a window back into a configuration. The public
// functions give up when the display is not open, and failures to choose, create or bind pass
// their reason to noteFailure().
struct PixelFormat {
    GLXFBConfig config = nullptr;
    PixelFormatDescriptor description;
    int visualDepth = 0;
    int samples = 0;
    bool slow = false;
};

std::vector<PixelFormat> gFormats;
// Kept apart from gFormats being empty, so a server that offers nothing usable is asked just once.
bool gFormatsLoaded = false;

// The descriptor's fields are one byte wide: -1 becomes 0 and 300 becomes 255 instead of wrapping
// to 44.
std::uint8_t clampBits(int bits)
{
    return static_cast<std::uint8_t>(std::clamp(bits, 0, 255));
}

const std::vector<PixelFormat>& formats(DisplayState& s)
{
    if (gFormatsLoaded || !s.hasGlx)
        return gFormats;
    gFormatsLoaded = true;
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(s.display, s.screen, &count);
    if (configs == nullptr)
        return gFormats;
    for (int i = 0; i < count; ++i) {
        auto attribute = [&](int name) {
            // Starts at 0 so that an attribute GLX does not answer reads as absent.
            int value = 0;
            glXGetFBConfigAttrib(s.display, configs[i], name, &value);
            return value;
        };
        if ((attribute(GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) == 0 ||
            (attribute(GLX_RENDER_TYPE) & GLX_RGBA_BIT) == 0 || !attribute(GLX_X_RENDERABLE))
            continue;
        // The visual supplies the depth and the channel masks. Skipped configurations leave no gap
        // in the numbering: if the first is skipped, the second becomes format 1.
        XVisualInfo* visual = glXGetVisualFromFBConfig(s.display, configs[i]);
        if (visual == nullptr)
            continue;
        PixelFormat format;
        format.config = configs[i];
        format.visualDepth = visual->depth;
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
        // GLX reports how many bits a channel has but not where they lie, so the position comes
        // from the visual's mask; a red mask of 0xFF0000 starts at bit 16.
        d.cRedShift = clampBits(static_cast<int>(ChannelPlacement(visual->red_mask).shift));
        d.cGreenShift = clampBits(static_cast<int>(ChannelPlacement(visual->green_mask).shift));
        d.cBlueShift = clampBits(static_cast<int>(ChannelPlacement(visual->blue_mask).shift));
        // Alpha is left out of the sum: 8 bits each of red, green, blue and alpha give 24 here,
        // and a request's colour bits are compared with that.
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
        gFormats.push_back(format);
    }
    // Frees the array alone; the configuration handles copied into gFormats stay valid while the
    // display is open.
    XFree(configs);
    return gFormats;
}

// Compares depths, not visuals: on a 24-bit default visual, a configuration whose visual is 32
// bits deep is passed over.
bool drawsOnWindows(const DisplayState& s, const PixelFormat& format)
{
    return format.visualDepth == s.depth;
}

// Bits lacking against the request: 24 wanted and 16 present cost 8. A surplus costs nothing here
// and is counted in excess instead.
int shortfall(int wanted, int has)
{
    return std::max(wanted - has, 0);
}

// Wanting 8 bits costs 1 if there are none and 0 if there is even one; the size of the gap is left
// to shortfall().
int missing(int wanted, int has)
{
    return wanted > 0 && has == 0 ? 1 : 0;
}

// Lexicographic cost of a format against a request: what matters most first.
// A buffer that is missing altogether weighs more than one with fewer bits.
std::array<int, 12> cost(const PixelFormat& format, const PixelFormatDescriptor& request)
{
    const PixelFormatDescriptor& d = format.description;
    const bool wantDouble = (request.dwFlags & PFD_DOUBLEBUFFER) != 0;
    const bool hasDouble = (d.dwFlags & PFD_DOUBLEBUFFER) != 0;
    // A mismatch counts in both directions, so a request for single buffering is charged for a
    // double-buffered format, unless the request says it does not care.
    const bool doubleMismatch = (request.dwFlags & PFD_DOUBLEBUFFER_DONTCARE) == 0 && wantDouble != hasDouble;
    const bool stereoMismatch = (request.dwFlags & PFD_STEREO_DONTCARE) == 0 &&
                                ((request.dwFlags & PFD_STEREO) != 0) != ((d.dwFlags & PFD_STEREO) != 0);
    // Comes last in the cost, as a tie-breaker towards the leanest format. If depth 24 without
    // stencil is wanted, an otherwise equal format with 8 stencil bits has an excess of 8 and
    // loses.
    const int excess =
        std::max(d.cColorBits - request.cColorBits, 0) + std::max(d.cAlphaBits - request.cAlphaBits, 0) +
        std::max(d.cDepthBits - request.cDepthBits, 0) + std::max(d.cStencilBits - request.cStencilBits, 0) +
        std::max(d.cAccumBits - request.cAccumBits, 0);
    // Arrays compare from the left, so one point in an early place outweighs any amount in a later
    // one. A format lacking a wanted depth buffer, {0, 0, 1, 0, ...}, loses to one 8 colour bits
    // short, {0, 0, 0, 8, ...}. Reordering the entries changes which format programs get.
    return {doubleMismatch ? 1 : 0,
            format.samples > 0 ? 1 : 0,
            missing(request.cAlphaBits, d.cAlphaBits) + missing(request.cDepthBits, d.cDepthBits) +
                missing(request.cStencilBits, d.cStencilBits) + missing(request.cAccumBits, d.cAccumBits),
            shortfall(request.cColorBits, d.cColorBits),
            shortfall(request.cDepthBits, d.cDepthBits),
            shortfall(request.cAlphaBits, d.cAlphaBits),
            shortfall(request.cStencilBits, d.cStencilBits),
            shortfall(request.cAccumBits, d.cAccumBits),
            format.slow ? 1 : 0,
            stereoMismatch ? 1 : 0,
            shortfall(request.cAuxBuffers, d.cAuxBuffers),
            excess};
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
    const std::string display = "the X display \"" + s.name + "\"";
    const std::string visual =
        std::to_string(s.depth) + "-bit " + visualClassName(s.visual->c_class) + " default visual";
    // Tested first because the list is also empty without GLX, and the next message would then
    // name the wrong cause.
    if (!s.hasGlx)
        return display + " has no GLX extension (its " + visual + ")";
    if (!anyFormat)
        return display + " offers no GLX configuration that draws to a window (its " + visual + ")";
    return display + " offers no GLX configuration for its " + visual;
}

}  // namespace

int chooseFbConfig(const PixelFormatDescriptor& request)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return 0;
    const auto& all = formats(*s);
    int best = 0;
    std::array<int, 12> bestCost{};
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!drawsOnWindows(*s, all[i]))
            continue;
        const std::array<int, 12> c = cost(all[i], request);
        // The first candidate is taken through best == 0, since no cost is below the all-zero
        // start value. After that a tie keeps the earlier format.
        if (best == 0 || c < bestCost) {
            best = static_cast<int>(i) + 1;
            bestCost = c;
        }
    }
    if (best == 0)
        noteFailure(noFormatReason(*s, !all.empty()));
    return best;
}

// Returns the number of formats, whether or not one was described, so a null out serves to count
// them. For a number outside 1 to that count, *out is left untouched.
int describeFbConfig(int format, PixelFormatDescriptor* out)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return 0;
    const auto& all = formats(*s);
    if (out != nullptr && format >= 1 && static_cast<std::size_t>(format) <= all.size())
        *out = all[static_cast<std::size_t>(format) - 1].description;
    return static_cast<int>(all.size());
}

bool fbConfigDrawsOnWindows(int format)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr || format < 1)
        return false;
    const auto& all = formats(*s);
    return static_cast<std::size_t>(format) <= all.size() &&
           drawsOnWindows(*s, all[static_cast<std::size_t>(format) - 1]);
}

// Expects window.pixelFormat to be a number from formats(), from 1 to its size, as it is used
// directly as an index. Returns 0 on failure.
core::NativeContext createGlxContext(const WindowEntry& window)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return 0;
    keepDriverBlocks();
    const PixelFormat& format = formats(*s)[static_cast<std::size_t>(window.pixelFormat) - 1];
    GLXContext context = nullptr;
    {
        // GLX can return a context before the server has refused it, so the result counts only
        // after failed() has synced.
        ErrorTrap trap;
        context = glXCreateNewContext(s->display, format.config, GLX_RGBA_TYPE, nullptr, True);
        if (trap.failed()) {
            noteFailure("cannot create a GLX context: " + trap.errorText());
            // The client-side context can exist even though the server reported an error. It is
            // released while the trap still lives, so that an error from this call is recorded
            // there instead of printed.
            if (context != nullptr)
                glXDestroyContext(s->display, context);
            return 0;
        }
    }
    // GLX can also fail without an X error, and then there is no error text to quote.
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
    // A missing window or context means unbinding whatever is current, which is reported as
    // success.
    if (window == nullptr || context == 0) {
        glXMakeCurrent(s->display, None, nullptr);
        return true;
    }
    ErrorTrap trap;
    const bool made =
        glXMakeCurrent(s->display, xwindowOf(*window), reinterpret_cast<GLXContext>(context)) == True;
    // A True result can still be followed by an error from the server, hence the second test.
    // Calling failed() again for the message makes sure of a sync before errorText() is read when
    // made is false.
    if (!made || trap.failed()) {
        noteFailure("cannot make the GLX context current" +
                    (trap.failed() ? ": " + trap.errorText() : std::string()));
        return false;
    }
    applySwapInterval(*s, xwindowOf(*window));
    return true;
}

// If the context is still current, GLX puts off the destruction until it is released.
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
    // The usual path in each frame goes without a trap: setting, testing and ending one syncs with
    // the server three times. An error here goes to an enclosing trap or is reported on stderr.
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
