// Native windows: top-level windows as xdg toplevels, children as subsurfaces
// of their parent's surface; showing, geometry, shapes and the hit test.
//
// Wayland tells a client no window positions: a top-level window stands at the
// origin of the first output in our screen coordinates, and a child where the
// core placed it in its parent.
#include <algorithm>

#include "platform/messages.h"
#include "platform/wayland/decorations.h"
#include "platform/wayland/wayland_platform.h"
#include "platform/wayland/wayland_state.h"
#include "platform/window.h"

namespace platform::wayland {
namespace {

// The compositor keeps no pixels of a window: what a larger size uncovers is the program's to
// paint, as an X server exposes it.
void exposeUncovered(WindowHandle window, const Rect& before, std::int32_t width, std::int32_t height)
{
    if (width > before.right)
        core::nativeExposed(window, Rect{before.right, 0, width, height});
    if (height > before.bottom)
        core::nativeExposed(window, Rect{0, before.bottom, std::min(before.right, width), height});
}

void frameConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void* data)
{
    auto* surface = static_cast<Surface*>(data);
    const ContentSize asked = configuredContentSize(configuration, frame);
    surface->configuredWidth = asked.width;
    surface->configuredHeight = asked.height;
    const bool first = !surface->configured;
    surface->configured = true;
    WindowEntry* entry = findWindow(surface->handle);
    if (entry == nullptr)
        return;
    const std::int32_t width = surface->configuredWidth > 0 ? surface->configuredWidth : entry->width;
    const std::int32_t height = surface->configuredHeight > 0 ? surface->configuredHeight : entry->height;
    commitFrame(frame, width, height, configuration);
    const Rect before{0, 0, entry->width, entry->height};
    const bool resized = width != before.right || height != before.bottom;
    if (resized) {
        resizeEglSurface(*surface, width, height);
        core::nativeResized(surface->handle, width, height);
    }
    if ((first || resized) && surface->eglSurface == EGL_NO_SURFACE) {
        if (DisplayState* s = openedDisplayState())
            presentPixels(*s, *surface);
    } else {
        // The title bar drawn anew (focus, a new size) shows with the window's next commit.
        wl_surface_commit(surface->surface);
    }
    if (first)
        core::nativeExposed(surface->handle, Rect{0, 0, entry->width, entry->height});
    else if (resized)
        exposeUncovered(surface->handle, before, width, height);
}

void frameClose(libdecor_frame*, void* data)
{
    core::nativeCloseRequested(static_cast<Surface*>(data)->handle);
}

void frameCommit(libdecor_frame*, void* data)
{
    commitUnderFrame(static_cast<Surface*>(data)->surface);
}

libdecor_frame_interface kFrameInterface = frameInterface(frameConfigure, frameClose, frameCommit);

// ColorRef keeps red in the lowest byte, so red and blue change places, green stays and alpha
// becomes opaque: 0x00332211 turns into 0xFF112233.
std::uint32_t argbOfColor(ColorRef color)
{
    return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

// Subsurface positions take effect with the parent's next commit.
void commitParent(const WindowEntry& window)
{
    if (const WindowEntry* parent = findWindow(window.parent))
        wl_surface_commit(surfaceOf(*parent)->surface);
}

void waitForFirstConfigure(DisplayState& s, Surface& surface)
{
    while (!surface.configured && surface.frame != nullptr) {
        if (wl_display_dispatch(s.display) < 0)
            checkConnection(s.display);
    }
}

void unmap(Surface& surface)
{
    // An unmapped surface is not drawn: what is awaited of it is no sign of anything.
    forgetFrame(surface);
    wl_surface_attach(surface.surface, nullptr, 0, 0);
    wl_surface_commit(surface.surface);
    surface.configured = false;
}

}  // namespace

Surface* surfaceFromWayland(wl_surface* surface)
{
    const auto it = state().surfaces.find(surface);
    return it != state().surfaces.end() ? it->second : nullptr;
}

core::NativeWindow createNativeWindow(const WindowEntry& window, const WindowEntry* parent,
                                      const WindowClass& cls)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return 0;
    auto* surface = new Surface;
    surface->handle = window.handle;
    surface->child = !core::isTopLevel(window);
    surface->surface = wl_compositor_create_surface(s->compositor);
    watchOutputs(*surface);
    // Every window is opaque until it takes a shape, GL windows too whatever alpha their
    // buffers carry: the desktop shows through none of them.
    setOpaqueArea(*s, *surface, nullptr, 0);
    if (cls.background != kNoBackground) {
        surface->hasBackground = true;
        surface->background = argbOfColor(static_cast<ColorRef>(cls.background));
    }
    if (surface->child) {
        surface->subsurface =
            wl_subcompositor_get_subsurface(s->subcompositor, surface->surface, surfaceOf(*parent)->surface);
        wl_subsurface_set_position(surface->subsurface, window.x, window.y);
        wl_subsurface_set_desync(surface->subsurface);
    } else {
        // The title bar is the compositor's where it draws one, libdecor's where not; a
        // window without a caption has none.
        surface->frame = libdecor_decorate(s->decorations, surface->surface, &kFrameInterface, surface);
        if (surface->frame == nullptr) {
            noteFailure("libdecor cannot decorate the window");
            stopWatchingOutputs(*surface);
            wl_surface_destroy(surface->surface);
            delete surface;
            return 0;
        }
        commitFrame(surface->frame, std::max(window.width, 1), std::max(window.height, 1), nullptr);
        applyFrameStyle(surface->frame, window.style);
        if (parent != nullptr && surfaceOf(*parent)->frame != nullptr)
            libdecor_frame_set_parent(surface->frame, surfaceOf(*parent)->frame);
    }
    state().surfaces.emplace(surface->surface, surface);
    return reinterpret_cast<core::NativeWindow>(surface);
}

void destroyNativeWindow(const WindowEntry& window)
{
    DisplayState* s = openedDisplayState();
    Surface* surface = surfaceOf(window);
    forgetInputSurface(*surface);
    forgetFrame(*surface);
    if (s != nullptr)
        destroyEglSurface(*s, *surface);
    freeBuffers(*surface);
    if (surface->frame != nullptr)
        libdecor_frame_unref(surface->frame);
    if (surface->subsurface != nullptr)
        wl_subsurface_destroy(surface->subsurface);
    stopWatchingOutputs(*surface);
    state().surfaces.erase(surface->surface);
    wl_surface_destroy(surface->surface);
    if (surface->child)
        commitParent(window);
    delete surface;
    if (s != nullptr)
        wl_display_flush(s->display);
}

void setTopLevelHints(const WindowEntry& window, IconHandle, IconHandle)
{
    // Wayland has no window icons: the compositor finds one by the application id.
    libdecor_frame_set_app_id(surfaceOf(window)->frame, applicationId());
    setSizeHints(window);
}

void setTitle(const WindowEntry& window)
{
    if (Surface* surface = surfaceOf(window); surface->frame != nullptr)
        libdecor_frame_set_title(surface->frame, window.title.c_str());
}

void setSizeHints(const WindowEntry& window)
{
    Surface* surface = surfaceOf(window);
    if (surface->frame == nullptr)
        return;
    // A window without a sizing border keeps the size the program gives it; 0 is no limit.
    const bool fixed = (window.style & WS_THICKFRAME) == 0 && !window.fullScreen;
    const std::int32_t width = fixed ? std::max(window.width, 1) : 0;
    const std::int32_t height = fixed ? std::max(window.height, 1) : 0;
    libdecor_frame_set_min_content_size(surface->frame, width, height);
    libdecor_frame_set_max_content_size(surface->frame, width, height);
}

void showNativeWindow(const WindowEntry& window, int command, bool)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    Surface* surface = surfaceOf(window);
    if (command == SW_HIDE) {
        if (surface->shown)
            unmap(*surface);
        surface->shown = false;
        if (surface->child)
            commitParent(window);
        wl_display_flush(s->display);
        return;
    }
    const bool wasShown = surface->shown;
    surface->shown = true;
    if (surface->child) {
        if (!wasShown && surface->eglSurface == EGL_NO_SURFACE)
            presentPixels(*s, *surface);
        commitParent(window);
    } else if (!wasShown) {
        // Wayland names no primary output: full screen fills the first, where the core sized it.
        if (window.fullScreen)
            libdecor_frame_set_fullscreen(surface->frame, firstOutputObject());
        // The first commit carries no buffer; the compositor answers with a configure.
        libdecor_frame_map(surface->frame);
        waitForFirstConfigure(*s, *surface);
    }
    if ((command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) && surface->frame != nullptr)
        libdecor_frame_set_minimized(surface->frame);
    wl_display_flush(s->display);
}

void moveNativeWindow(const WindowEntry& window)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    Surface* surface = surfaceOf(window);
    resizeEglSurface(*surface, window.width, window.height);
    if (surface->frame != nullptr && surface->configured)
        commitFrame(surface->frame, window.width, window.height, nullptr);
    if (surface->child) {
        wl_subsurface_set_position(surface->subsurface, window.x, window.y);
        commitParent(window);
    }
    if (surface->eglSurface == EGL_NO_SURFACE && surface->shown && (surface->child || surface->configured))
        presentPixels(*s, *surface);
    wl_display_flush(s->display);
}

// Adds up offsets along the parent chain: a child at 10,20 inside a child at 100,50 of a top-level
// window on an output at 0,0 gives 110,70. A parent that can't be found counts as 0,0.
Point screenOrigin(const WindowEntry& window)
{
    if (core::isTopLevel(window)) {
        const Rect area = firstOutputArea();
        return Point{area.left, area.top};
    }
    const WindowEntry* parent = findWindow(window.parent);
    Point origin = parent != nullptr ? screenOrigin(*parent) : Point{};
    origin.x += window.x;
    origin.y += window.y;
    return origin;
}

bool translateToScreen(const WindowEntry& window, Point* point)
{
    const Point origin = screenOrigin(window);
    point->x += origin.x;
    point->y += origin.y;
    return true;
}

bool translateFromScreen(const WindowEntry& window, Point* point)
{
    const Point origin = screenOrigin(window);
    point->x -= origin.x;
    point->y -= origin.y;
    return true;
}

namespace {

// Right and bottom edges are outside: a width of 100 takes x from 0 to 99. A shaped window with no
// rectangles contains no point at all.
bool contains(const WindowEntry& window, Point client)
{
    if (client.x < 0 || client.y < 0 || client.x >= window.width || client.y >= window.height)
        return false;
    const Surface* surface = surfaceOf(window);
    if (!surface->shaped)
        return true;
    return std::any_of(surface->shape.begin(), surface->shape.end(), [&](const Rect& r) {
        return client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom;
    });
}

// The deepest shown window under a point of window's client area, later
// children standing above earlier ones, as subsurfaces do.
WindowHandle deepestAt(const WindowEntry& window, Point client)
{
    // A hidden child is skipped with its whole subtree, and one whose shape misses the point lets
    // it fall through to earlier siblings. Once a child contains the point, the search goes on
    // only inside it.
    for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
        const WindowEntry* child = findWindow(*it);
        if (child == nullptr || child->nativeLost || !surfaceOf(*child)->shown)
            continue;
        // The point 50,40 in the parent is 20,30 in a child placed at 30,10.
        const Point inner{client.x - child->x, client.y - child->y};
        if (contains(*child, inner))
            return deepestAt(*child, inner);
    }
    return window.handle;
}

}  // namespace

WindowHandle windowAt(Point screen)
{
    // The compositor tells no stacking order: the window with the keyboard
    // focus is taken as the top one, then the newest.
    std::vector<WindowHandle> topLevels;
    for (WindowHandle handle : core::allWindows()) {
        const WindowEntry* entry = findWindow(handle);
        if (entry != nullptr && !entry->nativeLost && core::isTopLevel(*entry) && surfaceOf(*entry)->shown)
            topLevels.push_back(handle);
    }
    const WindowHandle focus = foregroundWindow();
    // Moves the focused window to the end and keeps the others in order: A, B, C with the focus on
    // A becomes B, C, A, so the backward loop tries A, C, B.
    std::stable_partition(topLevels.begin(), topLevels.end(), [&](WindowHandle h) { return h != focus; });
    for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it) {
        const WindowEntry& entry = *findWindow(*it);
        // Top-level windows share one origin, so where they overlap this order decides which gets
        // the point.
        Point client = screen;
        translateFromScreen(entry, &client);
        if (contains(entry, client))
            return deepestAt(entry, client);
    }
    return 0;
}

bool setShape(const WindowEntry& window, const Rect* rects, std::size_t count)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return false;
    Surface* surface = surfaceOf(window);
    surface->shaped = true;
    surface->shape.assign(rects, rects + count);
    wl_region* region = wl_compositor_create_region(s->compositor);
    for (const Rect& r : surface->shape) {
        if (r.right > r.left && r.bottom > r.top)
            wl_region_add(region, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    wl_surface_set_input_region(surface->surface, region);
    wl_region_destroy(region);
    setOpaqueArea(*s, *surface, surface->shape.data(), surface->shape.size());
    // Outside the shape the pixels are transparent; a GL window keeps only the input region.
    if (surface->eglSurface == EGL_NO_SURFACE && surface->shown)
        presentPixels(*s, *surface);
    else
        wl_surface_commit(surface->surface);
    wl_display_flush(s->display);
    return true;
}

}  // namespace platform::wayland
