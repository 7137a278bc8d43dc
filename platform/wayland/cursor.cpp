// Pointer cursors: system cursors from the cursor theme through
// libwayland-cursor, pictures as wl_shm buffers, shown on one cursor surface
// whenever the pointer enters one of our windows.
#include <wayland-cursor.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/cursor.h"
#include "platform/wayland/wayland_platform.h"

namespace platform::wayland {
namespace {

// What a core::NativeCursor points to in this backend. For a theme cursor `own` stays unused and
// the buffer belongs to the theme; for a picture the buffer is the one inside `own` and goes with
// it.
struct NativeCursorImage {
    wl_buffer* buffer = nullptr;  // the theme's, or that of `own`
    ShmBuffer own;
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
};

struct SystemCursor {
    int id;
    const char* themeNames[3];  // most specific first
};

// Themes differ in what they call a shape, so each row lists alternatives that themeCursor tries
// from left to right, skipping nulls. An id without a row gets no cursor.
constexpr SystemCursor kSystemCursors[] = {
    {IDC_ARROW, {"default", "left_ptr", nullptr}},
    {IDC_IBEAM, {"text", "xterm", nullptr}},
    {IDC_WAIT, {"wait", "watch", nullptr}},
    {IDC_CROSS, {"crosshair", "cross", nullptr}},
    {IDC_UPARROW, {"up-arrow", "center_ptr", "sb_up_arrow"}},
    {IDC_SIZE, {"size_all", "fleur", nullptr}},
    {IDC_SIZENWSE, {"size_fdiag", "nwse-resize", "bottom_right_corner"}},
    {IDC_SIZENESW, {"size_bdiag", "nesw-resize", "bottom_left_corner"}},
    {IDC_SIZEWE, {"size_hor", "ew-resize", "sb_h_double_arrow"}},
    {IDC_SIZENS, {"size_ver", "ns-resize", "sb_v_double_arrow"}},
    {IDC_SIZEALL, {"size_all", "fleur", nullptr}},
    {IDC_NO, {"not-allowed", "crossed_circle", "circle"}},
    {IDC_HAND, {"pointer", "hand2", nullptr}},
    {IDC_APPSTARTING, {"progress", "left_ptr_watch", nullptr}},
    {IDC_HELP, {"help", "question_arrow", nullptr}},
};

wl_cursor_theme* gTheme = nullptr;
// Tells a theme not yet loaded from one that failed to load, as gTheme is null in both cases. A
// failed load is not repeated.
bool gThemeTried = false;
wl_surface* gCursorSurface = nullptr;
// The system cursors, made once each and kept for the process, as the core shares them.
std::map<int, std::unique_ptr<NativeCursorImage>> gSystemCursors;

constexpr int kDefaultCursorSize = 24;

// atoi gives 0 for text that is no number, so an unset, unreadable, negative or too large size
// falls back to the default: 48 stays 48, 300 becomes 24.
int desktopCursorSize()
{
    const char* size = std::getenv("XCURSOR_SIZE");
    const int value = size != nullptr ? std::atoi(size) : 0;
    return value > 0 && value <= 256 ? value : kDefaultCursorSize;
}

wl_cursor_theme* theme(DisplayState& s)
{
    if (!gThemeTried) {
        gThemeTried = true;
        // An unset XCURSOR_THEME passes null, which asks libwayland-cursor for its default theme.
        gTheme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), desktopCursorSize(), s.shm);
    }
    return gTheme;
}

// Takes the first name the theme knows and, of an animated cursor, only the first image. The
// buffer must not be destroyed here or by the caller, because it lives as long as the theme.
std::unique_ptr<NativeCursorImage> themeCursor(DisplayState& s, const SystemCursor& kind)
{
    wl_cursor_theme* loaded = theme(s);
    if (loaded == nullptr)
        return nullptr;
    for (const char* name : kind.themeNames) {
        wl_cursor* cursor = name != nullptr ? wl_cursor_theme_get_cursor(loaded, name) : nullptr;
        if (cursor == nullptr || cursor->image_count == 0)
            continue;
        wl_cursor_image* image = cursor->images[0];
        auto made = std::make_unique<NativeCursorImage>();
        made->buffer = wl_cursor_image_get_buffer(image);
        made->width = static_cast<int>(image->width);
        made->height = static_cast<int>(image->height);
        made->hotX = static_cast<int>(image->hotspot_x);
        made->hotY = static_cast<int>(image->hotspot_y);
        return made;
    }
    return nullptr;
}

}  // namespace

core::NativeCursor systemCursor(int id)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return 0;
    // Looking up an id adds an empty entry for it. A shape that is found stays at the same address
    // for the process, so its handle remains valid; one that is not found stays null and is looked
    // for again on the next call.
    auto& cached = gSystemCursors[id];
    for (const SystemCursor& kind : kSystemCursors)
        if (kind.id == id && cached == nullptr)
            cached = themeCursor(*s, kind);
    return reinterpret_cast<core::NativeCursor>(cached.get());
}

int cursorSize()
{
    return desktopCursorSize();
}

bool loadIconFile(const char*, std::vector<CursorImage::Picture>*)
{
    noteFailure("Wayland shows no window icons: icon files are not read");
    return false;
}

// The caller owns the result and gives it back through freeCursor. A pixel count that does not
// match width times height is refused before anything is allocated, since the copy below writes
// one value per source pixel.
core::NativeCursor cursorFromPicture(const CursorImage& picture)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr || picture.argb.size() != static_cast<std::size_t>(picture.width) * picture.height)
        return 0;
    auto* made = new NativeCursorImage;
    if (!allocateShmBuffer(s->shm, picture.width, picture.height, &made->own)) {
        delete made;
        return 0;
    }
    // wl_shm's ARGB is premultiplied.
    for (std::size_t i = 0; i < picture.argb.size(); ++i) {
        const std::uint32_t p = picture.argb[i];
        // Each colour is scaled by alpha: half-transparent red 0x80FF0000 has alpha 128, its red
        // becomes 255 * 128 / 255 = 128, and 0x80800000 is stored.
        const std::uint32_t a = p >> 24;
        made->own.data[i] = (a << 24) | ((((p >> 16) & 0xFF) * a / 255) << 16) |
                            ((((p >> 8) & 0xFF) * a / 255) << 8) | ((p & 0xFF) * a / 255);
    }
    made->buffer = made->own.buffer;
    made->width = picture.width;
    made->height = picture.height;
    made->hotX = picture.hotX;
    made->hotY = picture.hotY;
    return reinterpret_cast<core::NativeCursor>(made);
}

// Meant for cursors from cursorFromPicture. One from systemCursor is owned by gSystemCursors and
// would be deleted a second time when that map goes.
void freeCursor(core::NativeCursor cursor)
{
    auto* image = reinterpret_cast<NativeCursorImage*>(cursor);
    if (image == nullptr)
        return;
    destroyShmBuffer(image->own);
    delete image;
}

// The serial must be that of the pointer's latest enter event, or the compositor ignores the
// request. A null window gets the arrow.
void applyCursor(DisplayState& s, std::uint32_t serial, const WindowEntry* window)
{
    if (s.pointer == nullptr)
        return;
    // A window without a cursor of its own shows its parent's, the arrow at the top.
    core::NativeCursor native = 0;
    // Climbs from the window through its parents until one has a cursor or findWindow finds no
    // further parent.
    for (const WindowEntry* w = window; w != nullptr && native == 0; w = findWindow(w->parent))
        native = core::nativeCursor(w->cursor);
    auto* image = reinterpret_cast<NativeCursorImage*>(native != 0 ? native : systemCursor(IDC_ARROW));
    if (image == nullptr)
        return;
    // One surface serves all cursors: it keeps its cursor role, and later calls only change its
    // buffer and hotspot.
    if (gCursorSurface == nullptr)
        gCursorSurface = wl_compositor_create_surface(s.compositor);
    wl_pointer_set_cursor(s.pointer, serial, gCursorSurface, image->hotX, image->hotY);
    // The buffer and damage are pending until the commit, which shows them together. Damage in
    // buffer pixels needs version 4 of wl_compositor, the one registryGlobal asks for.
    wl_surface_attach(gCursorSurface, image->buffer, 0, 0);
    wl_surface_damage_buffer(gCursorSurface, 0, 0, image->width, image->height);
    wl_surface_commit(gCursorSurface);
}

}  // namespace platform::wayland
