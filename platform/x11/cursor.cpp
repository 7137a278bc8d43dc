// Native cursors: system cursors from the cursor theme (or the core cursor
// font), Xcursor files, and X cursors of pictures made from ARGB pixels.
#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>

#include <algorithm>

#include "platform/cursor.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

struct SystemCursor {
    int id;
    const char* themeNames[3];  // most specific first
    unsigned coreShape;
};

// The theme's names for each system cursor, and the core cursor font glyph
// that stands in when there is no theme.
constexpr SystemCursor kSystemCursors[] = {
    {IDC_ARROW, {"default", "left_ptr", nullptr}, XC_left_ptr},
    {IDC_IBEAM, {"text", "xterm", nullptr}, XC_xterm},
    {IDC_WAIT, {"wait", "watch", nullptr}, XC_watch},
    {IDC_CROSS, {"crosshair", "cross", nullptr}, XC_crosshair},
    {IDC_UPARROW, {"up-arrow", "center_ptr", "sb_up_arrow"}, XC_sb_up_arrow},
    {IDC_SIZE, {"size_all", "fleur", nullptr}, XC_fleur},
    {IDC_SIZENWSE, {"size_fdiag", "nwse-resize", "bottom_right_corner"}, XC_bottom_right_corner},
    {IDC_SIZENESW, {"size_bdiag", "nesw-resize", "bottom_left_corner"}, XC_bottom_left_corner},
    {IDC_SIZEWE, {"size_hor", "ew-resize", "sb_h_double_arrow"}, XC_sb_h_double_arrow},
    {IDC_SIZENS, {"size_ver", "ns-resize", "sb_v_double_arrow"}, XC_sb_v_double_arrow},
    {IDC_SIZEALL, {"size_all", "fleur", nullptr}, XC_fleur},
    {IDC_NO, {"not-allowed", "crossed_circle", "circle"}, XC_circle},
    {IDC_HAND, {"pointer", "hand2", nullptr}, XC_hand2},
    {IDC_APPSTARTING, {"progress", "left_ptr_watch", nullptr}, XC_watch},
    {IDC_HELP, {"help", "question_arrow", nullptr}, XC_question_arrow},
};

}  // namespace

::Cursor nativeCursor(CursorHandle cursor)
{
    return static_cast<::Cursor>(core::nativeCursor(cursor));
}

core::NativeCursor cursorFromPicture(const CursorImage& image)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr || !s->hasRender)
        return 0;
    XcursorImage* xc = XcursorImageCreate(image.width, image.height);
    if (xc == nullptr)
        return 0;
    xc->xhot = static_cast<XcursorDim>(image.hotX);
    xc->yhot = static_cast<XcursorDim>(image.hotY);
    // Xcursor wants premultiplied alpha.
    for (std::size_t i = 0; i < image.argb.size(); ++i) {
        const std::uint32_t p = image.argb[i];
        const std::uint32_t a = p >> 24;
        const std::uint32_t r = ((p >> 16) & 0xFF) * a / 255;
        const std::uint32_t g = ((p >> 8) & 0xFF) * a / 255;
        const std::uint32_t b = (p & 0xFF) * a / 255;
        xc->pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    const ::Cursor cursor = XcursorImageLoadCursor(s->display, xc);
    XcursorImageDestroy(xc);
    return cursor;
}

void freeCursor(core::NativeCursor cursor)
{
    if (DisplayState* s = openedDisplayState())
        XFreeCursor(s->display, static_cast<::Cursor>(cursor));
}

core::NativeCursor systemCursor(int id)
{
    const SystemCursor* kind = nullptr;
    for (const SystemCursor& candidate : kSystemCursors)
        if (candidate.id == id)
            kind = &candidate;
    DisplayState* s = openedDisplayState();
    if (kind == nullptr || s == nullptr)
        return 0;
    ::Cursor cursor = 0;
    for (const char* name : kind->themeNames)
        if (cursor == 0 && name != nullptr)
            cursor = XcursorLibraryLoadCursor(s->display, name);
    if (cursor == 0)
        cursor = XCreateFontCursor(s->display, kind->coreShape);
    return static_cast<core::NativeCursor>(cursor);
}

bool loadCursorFile(const char* path, CursorImage* out)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return false;
    // The largest picture of the file, so it also serves as an icon.
    XcursorImages* images = XcursorFilenameLoadAllImages(path);
    if (images == nullptr)
        return 0;
    const XcursorImage* best = nullptr;
    for (int i = 0; i < images->nimage; ++i)
        if (best == nullptr || images->images[i]->size > best->size)
            best = images->images[i];
    bool loaded = false;
    if (best != nullptr && best->width > 0 && best->height > 0 && best->width <= 1024 &&
        best->height <= 1024) {
        const int width = static_cast<int>(best->width);
        const int height = static_cast<int>(best->height);
        std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        // Undo the premultiplication, so the pixels have the layout of the others.
        for (std::size_t i = 0; i < argb.size(); ++i) {
            const std::uint32_t p = best->pixels[i];
            const std::uint32_t a = p >> 24;
            if (a == 0) {
                argb[i] = 0;
                continue;
            }
            const std::uint32_t r = std::min<std::uint32_t>(255, ((p >> 16) & 0xFF) * 255 / a);
            const std::uint32_t g = std::min<std::uint32_t>(255, ((p >> 8) & 0xFF) * 255 / a);
            const std::uint32_t b = std::min<std::uint32_t>(255, (p & 0xFF) * 255 / a);
            argb[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
        out->width = width;
        out->height = height;
        out->hotX = static_cast<int>(std::min(best->xhot, best->width - 1));
        out->hotY = static_cast<int>(std::min(best->yhot, best->height - 1));
        out->argb = std::move(argb);
        out->cursor = s->hasRender ? XcursorImagesLoadCursor(s->display, images) : 0;
        loaded = true;
    }
    XcursorImagesDestroy(images);
    return loaded;
}

}  // namespace platform::x11
