// Pointer cursors: the frames the core reads (from files, the cursor theme or
// pixels) as wl_shm buffers, shown on one cursor surface whenever the pointer
// enters one of our windows; an animated cursor's frames follow one another on
// that surface at their delays, driven by the event loop.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/cursor.h"
#include "platform/wayland/wayland_platform.h"
#include "platform/wayland/wayland_state.h"

namespace platform::wayland {

struct CursorPicture {
    ShmBuffer buffer;
    int hotX = 0;
    int hotY = 0;
    std::uint32_t delayMilliseconds = 0;
};

struct NativeCursorImage {
    std::vector<std::unique_ptr<CursorPicture>> frames;
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultCursorSize = 24;

// Each frame is set again under the serial of the pointer's entry, as frames may differ in hot spot.
void showFrame()
{
    ShownCursor& shown = state().shownCursor;
    const CursorPicture& picture = *shown.cursor->frames[shown.frame];
    DisplayState* s = openedDisplayState();
    if (s == nullptr || s->pointer == nullptr)
        return;
    wl_pointer_set_cursor(s->pointer, shown.enterSerial, shown.surface, picture.hotX, picture.hotY);
    wl_surface_attach(shown.surface, picture.buffer.buffer, 0, 0);
    wl_surface_damage_buffer(shown.surface, 0, 0, picture.buffer.width, picture.buffer.height);
    wl_surface_commit(shown.surface);
    shown.nextFrame = Clock::now() + std::chrono::milliseconds(picture.delayMilliseconds);
}

bool animating()
{
    ShownCursor& shown = state().shownCursor;
    return shown.cursor != nullptr && shown.cursor->frames.size() > 1;
}

}  // namespace

int cursorSize()
{
    const char* size = std::getenv("XCURSOR_SIZE");
    const int value = size != nullptr ? std::atoi(size) : 0;
    return value > 0 && value <= 256 ? value : kDefaultCursorSize;
}

core::NativeCursor cursorFromFrames(const std::vector<core::NativeCursorFrame>& frames)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return 0;
    auto made = std::make_unique<NativeCursorImage>();
    for (const core::NativeCursorFrame& frame : frames) {
        auto picture = std::make_unique<CursorPicture>();
        if (!allocateShmBuffer(s->shm, frame.width, frame.height, &picture->buffer)) {
            for (auto& allocated : made->frames) destroyShmBuffer(allocated->buffer);
            return 0;
        }
        std::copy(frame.premultiplied.begin(), frame.premultiplied.end(), picture->buffer.data);
        picture->hotX = frame.hotX;
        picture->hotY = frame.hotY;
        picture->delayMilliseconds = frame.delayMilliseconds;
        made->frames.push_back(std::move(picture));
    }
    return reinterpret_cast<core::NativeCursor>(made.release());
}

void freeCursor(core::NativeCursor cursor)
{
    ShownCursor& shown = state().shownCursor;
    auto* image = reinterpret_cast<NativeCursorImage*>(cursor);
    if (image == nullptr)
        return;
    if (shown.cursor == image)
        shown.cursor = nullptr;
    for (auto& frame : image->frames) destroyShmBuffer(frame->buffer);
    delete image;
}

void applyCursor(DisplayState& s, std::uint32_t serial, const WindowEntry* window)
{
    ShownCursor& shown = state().shownCursor;
    if (s.pointer == nullptr)
        return;
    // A window without a cursor of its own shows its parent's, the arrow at the top.
    core::NativeCursor native = 0;
    for (const WindowEntry* w = window; w != nullptr && native == 0; w = findWindow(w->parent))
        native = core::nativeCursor(w->cursor);
    if (native == 0)
        native = core::nativeCursor(loadSystemCursor(IDC_ARROW));
    const auto* image = reinterpret_cast<const NativeCursorImage*>(native);
    if (image == nullptr || image->frames.empty())
        return;
    if (shown.surface == nullptr)
        shown.surface = wl_compositor_create_surface(s.compositor);
    shown.cursor = image;
    shown.enterSerial = serial;
    shown.frame = 0;
    showFrame();
}

void stopCursorAnimation()
{
    state().shownCursor.cursor = nullptr;
}

int nextCursorFrameDelay()
{
    if (!animating())
        return -1;
    const auto wait =
        std::chrono::duration_cast<std::chrono::milliseconds>(state().shownCursor.nextFrame - Clock::now());
    return wait.count() > 0 ? static_cast<int>(wait.count()) : 0;
}

void advanceCursorAnimation()
{
    ShownCursor& shown = state().shownCursor;
    if (!animating() || Clock::now() < shown.nextFrame)
        return;
    shown.frame = (shown.frame + 1) % shown.cursor->frames.size();
    showFrame();
}

}  // namespace platform::wayland
