// Windows drawn with pixels: each keeps its picture, and shows it from wl_shm
// buffers, transparent outside its shape. What programs draw is a picture of the
// window's units (the compositor scales it for an output of another scale); the
// status bar's is painted at the window's scale.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/wayland/wayland_platform.h"

namespace platform::wayland {
namespace {

// Wayland calls this while events are dispatched, once the compositor no longer reads the buffer.
// Until then freeBuffer neither hands the buffer out nor destroys it.
void bufferRelease(void* data, wl_buffer*)
{
    static_cast<ShmBuffer*>(data)->busy = false;
}
const wl_buffer_listener kBufferListener = {.release = bufferRelease};

// Sizes past this are refused rather than allocated: 16384 x 16384 pixels.
constexpr int kMaxSide = 16384;

// The picture follows the window's size at the picture's scale, keeping what it had where both
// overlap; a picture of another scale is not kept.
void fitPicture(Surface& surface, int width, int height, int scale)
{
    // With the kept size set to 0, the copy below has no rows to take over, so pixels of one scale
    // never end up in a picture of another.
    if (surface.pictureScale != scale) {
        surface.pixels.clear();
        surface.pixelsWidth = surface.pixelsHeight = 0;
        surface.pictureScale = scale;
    }
    // The product is taken in 64 bits and then limited: 9000 units at scale 2 would be 18000
    // pixels and become 16384. A negative size becomes 0.
    width = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{width} * scale, 0, kMaxSide));
    height = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{height} * scale, 0, kMaxSide));
    if (surface.pixelsWidth == width && surface.pixelsHeight == height)
        return;
    const std::uint32_t fill = surface.hasBackground ? surface.background : 0;
    std::vector<std::uint32_t> resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                       fill);
    const int keepWidth = std::min(width, surface.pixelsWidth);
    const int keepHeight = std::min(height, surface.pixelsHeight);
    // Old and new rows differ in length, so each row is copied from its own offset. The surface's
    // size fields must hold the old size until this is done.
    for (int row = 0; row < keepHeight; ++row)
        std::copy_n(surface.pixels.begin() + static_cast<std::ptrdiff_t>(row) * surface.pixelsWidth,
                    keepWidth, resized.begin() + static_cast<std::ptrdiff_t>(row) * width);
    surface.pixels = std::move(resized);
    surface.pixelsWidth = width;
    surface.pixelsHeight = height;
}

// Outside a shape the picture is transparent; an unshaped one is opaque from its first buffer on,
// which some compositors (kwin) go on trusting for later buffers of the surface.
std::uint32_t pixelFormatOf(const Surface& surface)
{
    return surface.shaped ? WL_SHM_FORMAT_ARGB8888 : WL_SHM_FORMAT_XRGB8888;
}

// Returns an idle buffer of this size and the surface's present format, making one when none is
// idle, or null when that fails. The surface keeps ownership.
ShmBuffer* freeBuffer(DisplayState& s, Surface& surface, int width, int height)
{
    auto& buffers = surface.buffers;
    const std::uint32_t format = pixelFormatOf(surface);
    // Idle buffers of an old size or format go here. Busy ones stay, as the compositor may still
    // read them, and a later call drops them once released.
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (!(*it)->busy && ((*it)->width != width || (*it)->height != height || (*it)->format != format)) {
            destroyShmBuffer(**it);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
    // Size needs no test here: the loop above left no idle buffer of another size.
    for (auto& b : buffers)
        if (!b->busy && b->format == format)
            return b.get();
    auto fresh = std::make_unique<ShmBuffer>();
    if (!allocateShmBuffer(s.shm, width, height, fresh.get(), format))
        return nullptr;
    // The listener keeps the plain pointer. It stays good when the vector grows, because only the
    // unique_ptr moves, not the ShmBuffer.
    wl_buffer_add_listener(fresh->buffer, &kBufferListener, fresh.get());
    buffers.push_back(std::move(fresh));
    return buffers.back().get();
}

}  // namespace

bool allocateShmBuffer(wl_shm* shm, int width, int height, ShmBuffer* out, std::uint32_t format)
{
    // The limit also keeps the pool's size within the protocol's 32-bit integer: 16384 x 16384 x 4
    // bytes is 1073741824.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    const std::size_t bytes = stride * static_cast<std::size_t>(height);
    const int fd = memfd_create("lumora-shm", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        close(fd);
        return false;
    }
    // The mapping is shared, so what is written through data reaches the compositor's view of the
    // same memory without another copy.
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
    out->buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, static_cast<std::int32_t>(stride), format);
    // The buffer keeps the pool's memory alive, and the mapping outlasts the descriptor, so both
    // can go now. libwayland duplicated the descriptor when the request was made.
    wl_shm_pool_destroy(pool);
    close(fd);
    out->data = static_cast<std::uint32_t*>(data);
    out->bytes = bytes;
    out->width = width;
    out->height = height;
    out->format = format;
    out->busy = false;
    return true;
}

// The region is pending state and takes effect with the surface's next commit. Rects that are not
// null with a count of 0 declare nothing opaque.
void setOpaqueArea(DisplayState& s, Surface& surface, const Rect* rects, std::size_t count)
{
    wl_region* region = wl_compositor_create_region(s.compositor);
    if (rects == nullptr) {
        // The compositor ignores what lies outside the surface, so this largest region still
        // covers it after a resize.
        wl_region_add(region, 0, 0, std::numeric_limits<std::int32_t>::max(),
                      std::numeric_limits<std::int32_t>::max());
    } else {
        for (std::size_t i = 0; i < count; ++i)
            if (rects[i].right > rects[i].left && rects[i].bottom > rects[i].top)
                wl_region_add(region, rects[i].left, rects[i].top, rects[i].right - rects[i].left,
                              rects[i].bottom - rects[i].top);
    }
    wl_surface_set_opaque_region(surface.surface, region);
    wl_region_destroy(region);
}

void destroyShmBuffer(ShmBuffer& buffer)
{
    if (buffer.buffer != nullptr)
        wl_buffer_destroy(buffer.buffer);
    if (buffer.data != nullptr)
        munmap(buffer.data, buffer.bytes);
    // The cleared fields make a second call harmless. The ShmBuffer object itself still belongs to
    // its holder.
    buffer = ShmBuffer{};
}

void freeBuffers(Surface& surface)
{
    for (auto& b : surface.buffers) destroyShmBuffer(*b);
    surface.buffers.clear();
}

void presentPixels(DisplayState& s, Surface& surface)
{
    const WindowEntry* entry = findWindow(surface.handle);
    // A top-level surface takes no buffer before the compositor configured it.
    if (entry == nullptr || !surface.shown || (!surface.child && !surface.configured))
        return;
    // Passing the picture's own scale means only a changed window size alters the picture here.
    fitPicture(surface, entry->width, entry->height, surface.pictureScale);
    const int width = surface.pixelsWidth;
    const int height = surface.pixelsHeight;
    const int scale = surface.pictureScale;
    // Wayland requires buffer sides to be multiples of the buffer scale. The limit can break that:
    // 6000 units at scale 3 are cut to 16384, which 3 does not divide.
    ShmBuffer* buffer = width > 0 && height > 0 && width % scale == 0 && height % scale == 0
                            ? freeBuffer(s, surface, width, height)
                            : nullptr;
    // Committing a null buffer takes the surface's content off the screen.
    if (buffer == nullptr) {
        wl_surface_attach(surface.surface, nullptr, 0, 0);
        wl_surface_commit(surface.surface);
        return;
    }
    if (!surface.shaped) {
        for (std::size_t i = 0; i < surface.pixels.size(); ++i)
            buffer->data[i] = surface.pixels[i] | 0xFF000000u;
    } else {
        // A reused buffer still holds an earlier frame, so it is cleared before the shape's rects
        // are filled in.
        std::fill_n(buffer->data, surface.pixels.size(), 0u);
        // The shape is in the window's units.
        const auto pixelOf = [&](std::int32_t unit, std::int32_t side) {
            // Clamping comes before multiplying, so a huge shape coordinate cannot overflow: 150
            // in a window 100 wide gives 200 at scale 2.
            return std::clamp(unit, 0, side) * scale;
        };
        for (const Rect& shape : surface.shape) {
            const Rect r{pixelOf(shape.left, entry->width), pixelOf(shape.top, entry->height),
                         pixelOf(shape.right, entry->width), pixelOf(shape.bottom, entry->height)};
            // The picture can be smaller than the window times its scale when fitPicture limited
            // it, so the rect is clipped to the picture too.
            const int left = std::max(r.left, 0), right = std::min(r.right, width);
            for (int row = std::max(r.top, 0); row < std::min(r.bottom, height); ++row) {
                const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
                for (int column = left; column < right; ++column)
                    buffer->data[base + static_cast<std::size_t>(column)] =
                        surface.pixels[base + static_cast<std::size_t>(column)] | 0xFF000000u;
            }
        }
    }
    // Marked before the commit hands it over; bufferRelease clears the mark.
    buffer->busy = true;
    // Scale, buffer and damage are pending until the commit, which applies them together.
    setBufferScale(surface.surface, scale);
    wl_surface_attach(surface.surface, buffer->buffer, 0, 0);
    wl_surface_damage_buffer(surface.surface, 0, 0, width, height);
    wl_surface_commit(surface.surface);
}

// Copies a block into the picture, clipped to it, and shows the result. The pitch counts pixels,
// not bytes. False means only that no connection is open.
bool putSurfacePixels(const WindowEntry& window, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::int32_t height, const std::uint32_t* pixels, std::int32_t pitch)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return false;
    Surface& surface = *surfaceOf(window);
    // What a program draws is in the window's units.
    fitPicture(surface, window.width, window.height, 1);
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = static_cast<int>(std::min<std::int64_t>(std::int64_t{x} + width, surface.pixelsWidth));
    const int bottom =
        static_cast<int>(std::min<std::int64_t>(std::int64_t{y} + height, surface.pixelsHeight));
    for (int row = top; row < bottom; ++row) {
        // Skips what the clipping cut off: with x at -5, left is 0 and each row starts 5 pixels
        // into the source.
        const std::uint32_t* source =
            pixels + static_cast<std::size_t>(row - y) * static_cast<std::size_t>(pitch) + (left - x);
        std::copy(source, source + std::max(right - left, 0),
                  surface.pixels.begin() + static_cast<std::ptrdiff_t>(row) * surface.pixelsWidth + left);
    }
    // Once there is an EGL surface, EGL supplies the buffers, so the picture is only stored.
    if (surface.eglSurface == EGL_NO_SURFACE)
        presentPixels(*s, surface);
    // Requests wait in the client's own buffer until flushed.
    wl_display_flush(s->display);
    return true;
}

void showStatusBarPicture(const WindowEntry& window, const Picture& picture)
{
    DisplayState* s = openedDisplayState();
    const int scale = wantedScale(*surfaceOf(window));
    // Only an exact fit is taken: a window of 800 x 20 at scale 2 needs 1600 x 40. A picture
    // painted for an earlier scale is dropped.
    if (s == nullptr || picture.width() != window.width * scale ||
        picture.height() != window.height * scale || picture.width() > kMaxSide ||
        picture.height() > kMaxSide)
        return;
    Surface& surface = *surfaceOf(window);
    surface.pixels.assign(picture.pixels(),
                          picture.pixels() + static_cast<std::size_t>(picture.width()) * picture.height());
    surface.pixelsWidth = picture.width();
    surface.pixelsHeight = picture.height();
    // Size and scale now agree with the window, so fitPicture in presentPixels leaves these pixels
    // as they are.
    surface.pictureScale = scale;
    if (surface.eglSurface == EGL_NO_SURFACE)
        presentPixels(*s, surface);
    wl_display_flush(s->display);
}

}  // namespace platform::wayland
