// Output scales: the outputs each window is on, the scale it is drawn at, and what follows when
// that changes. Sizes, positions and pointer coordinates stay in the layout's logical units; only
// the buffers have the scale's pixels. A top-level takes the largest scale of the outputs it
// shows on, so that nowhere is it drawn at less than its output's pixels. Where the compositor
// offers fractional scales, a GL window's buffer keeps buffer scale 1 and has the window's size
// at the scale the compositor prefers, rounded (core::scaledLength), and its viewport maps it
// onto the window's size; pictures stay at the whole scale of wl_output, which the compositor
// reduces.
#include <algorithm>

#include "fractional-scale-v1-client.h"
#include "platform/wayland/wayland_platform.h"
#include "platform/wayland/wayland_state.h"
#include "viewporter-client.h"

namespace platform::wayland {
namespace {

// A larger scale is taken as this one: each step multiplies a window's memory.
constexpr int kMaxScale = 8;

// Compositors before wl_compositor version 3 take no buffer scale: everything is drawn at 1.
bool takesBufferScales()
{
    wl_compositor* compositor = state().connection.compositor;
    return compositor != nullptr &&
           wl_compositor_get_version(compositor) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION;
}

// Both globals, or the GL windows stay at whole scales.
bool takesFractionalScales()
{
    const DisplayState& connection = state().connection;
    return connection.fractionalScales != nullptr && connection.viewporter != nullptr;
}

int scaleOf(const Output& output)
{
    return std::clamp(output.scale, 1, kMaxScale);
}

int scaleOf(const wl_output* output)
{
    for (const Output& o : state().connection.outputs)
        if (o.output == output)
            return scaleOf(o);
    return 1;
}

const Surface& topLevelSurface(const Surface& surface)
{
    if (!surface.child)
        return surface;
    const WindowEntry* top = findWindow(core::topLevelOf(surface.handle));
    return top != nullptr && top->native != 0 && !top->nativeLost ? *surfaceOf(*top) : surface;
}

// Before the compositor says which outputs a window is on, the first output's scale is the guess.
int scaleOfOutputs(const Surface& topLevel)
{
    if (!takesBufferScales())
        return 1;
    int scale = 0;
    for (const wl_output* output : topLevel.outputs) scale = std::max(scale, scaleOf(output));
    return scale > 0 ? scale : scaleOf(firstOutputObject());
}

// Windows of pixels are painted anew at the new scale (the status bar's picture follows it); GL
// windows take it after their next swap.
void repaintPictures(const WindowEntry& window)
{
    if (window.native == 0 || window.nativeLost)
        return;
    if (surfaceOf(window)->eglWindow == nullptr)
        core::nativeExposed(window.handle, Rect{0, 0, window.width, window.height});
    for (WindowHandle child : window.children)
        if (const WindowEntry* entry = findWindow(child))
            repaintPictures(*entry);
}

void updateScale(Surface& topLevel)
{
    const int scale = scaleOfOutputs(topLevel);
    if (scale == topLevel.scale)
        return;
    topLevel.scale = scale;
    if (const WindowEntry* entry = findWindow(topLevel.handle))
        repaintPictures(*entry);
}

void updateEveryScale()
{
    for (auto& [wayland, surface] : state().surfaces)
        if (!surface->child)
            updateScale(*surface);
}

bool isOurOutput(const wl_output* output)
{
    const auto& outputs = state().connection.outputs;
    return std::any_of(outputs.begin(), outputs.end(), [&](const Output& o) { return o.output == output; });
}

// libdecor binds the outputs again on the program's connection, and the compositor names those
// too: only the program's own say a scale.
void surfaceEnter(void* data, wl_surface*, wl_output* output)
{
    if (!isOurOutput(output))
        return;
    auto* surface = static_cast<Surface*>(data);
    if (std::find(surface->outputs.begin(), surface->outputs.end(), output) == surface->outputs.end())
        surface->outputs.push_back(output);
    if (!surface->child)
        updateScale(*surface);
}

void surfaceLeave(void* data, wl_surface*, wl_output* output)
{
    auto* surface = static_cast<Surface*>(data);
    std::erase(surface->outputs, output);
    if (!surface->child)
        updateScale(*surface);
}

const wl_surface_listener kSurfaceListener = {.enter = surfaceEnter, .leave = surfaceLeave};

// GL windows take it after their next swap; pictures keep the whole scale.
void preferredScale(void* data, wp_fractional_scale_v1*, std::uint32_t scale)
{
    static_cast<Surface*>(data)->preferredScale =
        static_cast<int>(std::clamp<std::uint32_t>(scale, 1, kMaxScale * core::kScaleUnit));
}

const wp_fractional_scale_v1_listener kFractionalScaleListener = {.preferred_scale = preferredScale};

// The scale a GL window is drawn at, in 120ths.
int wantedGlScale(const Surface& surface)
{
    const Surface& topLevel = topLevelSurface(surface);
    if (takesFractionalScales() && topLevel.preferredScale > 0)
        return topLevel.preferredScale;
    return topLevel.scale * core::kScaleUnit;
}

// A compositor that lays its outputs out in pixels (mutter without fractional scaling) says the
// mode's size at any scale, while a surface there still has the mode's pixels over the scale.
bool saysItsLayoutInUnits(const Output& output)
{
    if (output.logicalWidth <= 0 || output.logicalHeight <= 0)
        return false;
    return scaleOf(output) == 1 || output.logicalWidth != output.modeWidth ||
           output.logicalHeight != output.modeHeight;
}

}  // namespace

void watchOutputs(Surface& surface)
{
    wl_surface_add_listener(surface.surface, &kSurfaceListener, &surface);
    surface.scale = scaleOfOutputs(surface);
    // The compositor prefers a scale for a top-level; its children are drawn at it.
    if (!surface.child && takesFractionalScales()) {
        surface.fractionalScale = wp_fractional_scale_manager_v1_get_fractional_scale(
            state().connection.fractionalScales, surface.surface);
        wp_fractional_scale_v1_add_listener(surface.fractionalScale, &kFractionalScaleListener, &surface);
    }
}

void stopWatchingOutputs(Surface& surface)
{
    if (surface.fractionalScale != nullptr)
        wp_fractional_scale_v1_destroy(surface.fractionalScale);
    surface.fractionalScale = nullptr;
}

void outputChanged(Output& output)
{
    if (saysItsLayoutInUnits(output)) {
        output.area =
            Rect{output.logicalPlace.x, output.logicalPlace.y, output.logicalPlace.x + output.logicalWidth,
                 output.logicalPlace.y + output.logicalHeight};
    } else {
        const std::int32_t scale = scaleOf(output);
        output.area = Rect{output.place.x, output.place.y, output.place.x + output.modeWidth / scale,
                           output.place.y + output.modeHeight / scale};
    }
    updateEveryScale();
}

void outputRemoved(wl_output* output)
{
    for (auto& [wayland, surface] : state().surfaces) std::erase(surface->outputs, output);
    wl_output_destroy(output);
    updateEveryScale();
}

int wantedScale(const Surface& surface)
{
    return topLevelSurface(surface).scale;
}

int scaleOfWindow(const WindowEntry& window)
{
    const Surface& surface = *surfaceOf(window);
    return surface.eglWindow != nullptr ? surface.eglScale : wantedScale(surface) * core::kScaleUnit;
}

int largestOutputScale()
{
    if (!takesBufferScales())
        return 1;
    int scale = 1;
    for (const Output& o : state().connection.outputs) scale = std::max(scale, scaleOf(o));
    return scale;
}

void setBufferScale(wl_surface* surface, int scale)
{
    if (takesBufferScales())
        wl_surface_set_buffer_scale(surface, scale);
}

void beginGlScale(Surface& surface)
{
    surface.eglScale = wantedGlScale(surface);
    surface.frameScaleToCommit = true;
    if (takesFractionalScales() && surface.viewport == nullptr)
        surface.viewport = wp_viewporter_get_viewport(state().connection.viewporter, surface.surface);
}

void endGlScale(Surface& surface)
{
    if (surface.viewport != nullptr)
        wp_viewport_destroy(surface.viewport);
    surface.viewport = nullptr;
}

std::int32_t eglPixels(const Surface& surface, std::int32_t units)
{
    return std::max(core::scaledLength(std::max(units, 1), surface.eglScale), 1);
}

void commitFrameScale(Surface& surface)
{
    if (!surface.frameScaleToCommit)
        return;
    // A buffer the viewport maps has scale 1, whatever the picture shown before the first frame
    // had.
    if (surface.viewport != nullptr)
        wp_viewport_set_destination(surface.viewport, surface.eglUnitsWidth, surface.eglUnitsHeight);
    setBufferScale(surface.surface, surface.viewport != nullptr ? 1 : surface.eglScale / core::kScaleUnit);
    surface.frameScaleToCommit = false;
}

void rescaleAfterSwap(Surface& surface)
{
    if (surface.eglWindow == nullptr)
        return;
    const int scale = wantedGlScale(surface);
    if (scale == surface.eglScale)
        return;
    const WindowEntry* entry = findWindow(surface.handle);
    if (entry == nullptr)
        return;
    // No buffer is held between a swap and the next frame's first drawing: the next frame is
    // drawn at the new size, and goes with its scale.
    surface.eglScale = scale;
    surface.frameScaleToCommit = true;
    resizeEglSurface(surface, entry->width, entry->height);
}

}  // namespace platform::wayland
