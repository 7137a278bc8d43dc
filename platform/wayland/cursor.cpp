// Pointer cursors: the frames the core reads (from files, the cursor theme or
// pixels) as wl_shm buffers at the outputs' scale, shown on one cursor surface whenever the pointer
// enters one of our windows; an animated cursor's frames follow one another on
// that surface at their delays, driven by the event loop.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/cursor.h"
#include "platform/wayland/wayland_platform.h"
#include "platform/wayland/wayland_state.h"

namespace platform::wayland {

// A frame's buffer holds `scale` of its pixels to a unit of the cursor surface; its hot spot is
// in those units.
struct CursorPicture {
    ShmBuffer buffer;
    int scale = 1;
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
    setBufferScale(shown.surface, picture.scale);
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

// The desktop's cursor size in the layout's units.
int logicalCursorSize()
{
    const char* size = std::getenv("XCURSOR_SIZE");
    const int value = size != nullptr ? std::atoi(size) : 0;
    return value > 0 && value <= 256 ? value : kDefaultCursorSize;
}

// A theme's or a file's frame, read for the desktop's size at the outputs' scale, is shown at
// the scale it has pictures for: one at least `scale` times the desktop's size at that scale, a
// smaller one at fewer pixels a unit (a file without a picture for the scale keeps its size in
// the layout's units, and the compositor enlarges it). A program's own picture is a unit a pixel.
int frameScale(const core::NativeCursorFrame& frame)
{
    if (!frame.desktopSized)
        return 1;
    return std::clamp(std::min(frame.width, frame.height) / logicalCursorSize(), 1, largestOutputScale());
}

// Whole units of the cursor surface: the buffer's sides are rounded up to multiples of the scale,
// the frame in its top-left corner.
bool fillPicture(wl_shm* shm, const core::NativeCursorFrame& frame, CursorPicture& picture)
{
    picture.scale = frameScale(frame);
    const int width = (frame.width + picture.scale - 1) / picture.scale * picture.scale;
    const int height = (frame.height + picture.scale - 1) / picture.scale * picture.scale;
    if (!allocateShmBuffer(shm, width, height, &picture.buffer))
        return false;
    for (int row = 0; row < frame.height; ++row)
        std::copy_n(frame.premultiplied.begin() + static_cast<std::ptrdiff_t>(row) * frame.width, frame.width,
                    picture.buffer.data + static_cast<std::ptrdiff_t>(row) * width);
    picture.hotX = frame.hotX / picture.scale;
    picture.hotY = frame.hotY / picture.scale;
    picture.delayMilliseconds = frame.delayMilliseconds;
    return true;
}

}  // namespace

// Cursors are read once, at the largest scale of the outputs, and shown at it everywhere.
int cursorSize()
{
    return logicalCursorSize() * largestOutputScale();
}

core::NativeCursor cursorFromFrames(const std::vector<core::NativeCursorFrame>& frames)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return 0;
    auto made = std::make_unique<NativeCursorImage>();
    for (const core::NativeCursorFrame& frame : frames) {
        auto picture = std::make_unique<CursorPicture>();
        if (!fillPicture(s->shm, frame, *picture)) {
            for (auto& allocated : made->frames) destroyShmBuffer(allocated->buffer);
            return 0;
        }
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
