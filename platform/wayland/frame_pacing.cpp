// When a window drawn with GL shows its next frame. EGL swaps without waiting (interval 0):
// EGL's own wait for the compositor's frame callback reads only its private queue and has no
// end, so a window the compositor stopped drawing (in the scratchpad, on a compositor busy
// with a flood of resizes) would stop the program and its input with it. The swap interval is
// kept here instead: the frame waits for the compositor to have drawn the one before, a
// bounded time, while every other event is dispatched. A window whose frame has gone undrawn
// for a while counts as off the screen, so the program waits for messages instead of drawing
// frames nobody sees; the compositor drawing it again brings it back with a repaint.
#include "platform/core/core.h"
#include "platform/wayland/wayland_platform.h"

namespace platform::wayland {
namespace {

using Clock = std::chrono::steady_clock;

// At most this long per swap for the frame before: far past any refresh, short enough that a
// program whose window is not drawn still takes its messages at once.
constexpr auto kFrameWait = std::chrono::milliseconds(100);
// A frame still undrawn after this long means the compositor does not show the window.
constexpr auto kUndrawnIsOffScreen = std::chrono::seconds(1);

void frameDrawn(void* data, wl_callback* callback, std::uint32_t)
{
    auto* surface = static_cast<Surface*>(data);
    wl_callback_destroy(callback);
    surface->frameCallback = nullptr;
    if (!surface->frameless)
        return;
    surface->frameless = false;
    core::nativeOnScreen(surface->handle, true);
    if (const WindowEntry* entry = findWindow(surface->handle))
        core::nativeExposed(surface->handle, Rect{0, 0, entry->width, entry->height});
}

const wl_callback_listener kFrameListener = {.done = frameDrawn};

}  // namespace

void awaitFrame(DisplayState& s, Surface& surface, bool paced)
{
    if (paced) {
        const Clock::time_point deadline = Clock::now() + kFrameWait;
        for (Clock::time_point now = Clock::now(); surface.frameCallback != nullptr && now < deadline;
             now = Clock::now()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
            dispatchEvents(s, static_cast<int>(left.count()) + 1);
        }
    }
    if (surface.frameCallback != nullptr && !surface.frameless && !surface.child &&
        Clock::now() - surface.frameShown >= kUndrawnIsOffScreen) {
        surface.frameless = true;
        core::nativeOnScreen(surface.handle, false);
    }
}

void askForFrame(Surface& surface)
{
    // One question at a time: the compositor answers the oldest as soon as it draws the window.
    if (surface.frameCallback != nullptr)
        return;
    surface.frameCallback = wl_surface_frame(surface.surface);
    wl_callback_add_listener(surface.frameCallback, &kFrameListener, &surface);
    surface.frameShown = Clock::now();
}

void forgetFrame(Surface& surface)
{
    if (surface.frameCallback != nullptr)
        wl_callback_destroy(surface.frameCallback);
    surface.frameCallback = nullptr;
    if (surface.frameless)
        core::nativeOnScreen(surface.handle, true);
    surface.frameless = false;
}

}  // namespace platform::wayland
