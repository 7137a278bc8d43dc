// Cursors and icons: system cursors from the cursor theme (or the core cursor
// font), Xcursor files, and pictures made from ARGB pixels.
#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <unordered_map>

#include "platform/cursor.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

std::unordered_map<CursorHandle, CursorImage> gCursors;
std::unordered_map<int, CursorHandle> gSystemCursors;
CursorHandle gNextCursor = 1;
CursorHandle gApplicationIcon = 0;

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

CursorHandle addImage(CursorImage image)
{
    const CursorHandle handle = gNextCursor++;
    gCursors.emplace(handle, std::move(image));
    return handle;
}

bool validPicture(int width, int height, const std::uint32_t* argb)
{
    // Large enough for any icon or cursor, small enough that the pixel count
    // cannot overflow.
    constexpr int kMaxSide = 1024;
    return argb != nullptr && width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

CursorImage pictureFrom(int width, int height, int hotX, int hotY, const std::uint32_t* argb)
{
    CursorImage image;
    image.width = width;
    image.height = height;
    image.hotX = hotX;
    image.hotY = hotY;
    image.argb.assign(argb, argb + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return image;
}

}  // namespace

CursorImage* findCursor(CursorHandle cursor)
{
    auto it = gCursors.find(cursor);
    return it != gCursors.end() ? &it->second : nullptr;
}

::Cursor nativeCursor(CursorHandle cursor)
{
    CursorImage* image = findCursor(cursor);
    DisplayState* s = displayState();
    if (image == nullptr || s == nullptr)
        return 0;
    if (image->cursor != 0 || image->argb.empty() || !s->hasRender)
        return image->cursor;
    XcursorImage* xc = XcursorImageCreate(image->width, image->height);
    if (xc == nullptr)
        return 0;
    xc->xhot = static_cast<XcursorDim>(image->hotX);
    xc->yhot = static_cast<XcursorDim>(image->hotY);
    // Xcursor wants premultiplied alpha.
    for (std::size_t i = 0; i < image->argb.size(); ++i) {
        const std::uint32_t p = image->argb[i];
        const std::uint32_t a = p >> 24;
        const std::uint32_t r = ((p >> 16) & 0xFF) * a / 255;
        const std::uint32_t g = ((p >> 8) & 0xFF) * a / 255;
        const std::uint32_t b = (p & 0xFF) * a / 255;
        xc->pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    image->cursor = XcursorImageLoadCursor(s->display, xc);
    XcursorImageDestroy(xc);
    return image->cursor;
}

}  // namespace platform::x11

namespace platform {

using x11::CursorImage;

CursorHandle loadSystemCursor(int id)
{
    auto cached = x11::gSystemCursors.find(id);
    if (cached != x11::gSystemCursors.end())
        return cached->second;
    const x11::SystemCursor* kind = nullptr;
    for (const x11::SystemCursor& candidate : x11::kSystemCursors)
        if (candidate.id == id)
            kind = &candidate;
    x11::DisplayState* s = x11::displayState();
    if (kind == nullptr || s == nullptr)
        return 0;
    ::Cursor cursor = 0;
    for (const char* name : kind->themeNames)
        if (cursor == 0 && name != nullptr)
            cursor = XcursorLibraryLoadCursor(s->display, name);
    if (cursor == 0)
        cursor = XCreateFontCursor(s->display, kind->coreShape);
    if (cursor == 0)
        return 0;
    CursorImage image;
    image.cursor = cursor;
    image.shared = true;
    const CursorHandle handle = x11::addImage(std::move(image));
    x11::gSystemCursors.emplace(id, handle);
    return handle;
}

CursorHandle loadCursorFromFile(const char* path)
{
    x11::DisplayState* s = x11::displayState();
    if (path == nullptr || s == nullptr)
        return 0;
    // The largest picture of the file, so it also serves as an icon.
    XcursorImages* images = XcursorFilenameLoadAllImages(path);
    if (images == nullptr)
        return 0;
    const XcursorImage* best = nullptr;
    for (int i = 0; i < images->nimage; ++i)
        if (best == nullptr || images->images[i]->size > best->size)
            best = images->images[i];
    CursorHandle handle = 0;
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
        CursorImage image =
            x11::pictureFrom(width, height, static_cast<int>(std::min(best->xhot, best->width - 1)),
                             static_cast<int>(std::min(best->yhot, best->height - 1)), argb.data());
        image.cursor = s->hasRender ? XcursorImagesLoadCursor(s->display, images) : 0;
        handle = x11::addImage(std::move(image));
    }
    XcursorImagesDestroy(images);
    return handle;
}

CursorHandle createCursorFromPixels(int width, int height, int hotX, int hotY, const std::uint32_t* argb)
{
    if (!x11::validPicture(width, height, argb) || hotX < 0 || hotY < 0 || hotX >= width || hotY >= height)
        return 0;
    return x11::addImage(x11::pictureFrom(width, height, hotX, hotY, argb));
}

IconHandle createIconFromPixels(int width, int height, const std::uint32_t* argb)
{
    if (!x11::validPicture(width, height, argb))
        return 0;
    return x11::addImage(x11::pictureFrom(width, height, width / 2, height / 2, argb));
}

IconHandle systemApplicationIcon()
{
    if (x11::gApplicationIcon == 0) {
        const std::vector<std::uint32_t> pixels = x11::applicationIconPixels(x11::kApplicationIconSize);
        CursorImage image =
            x11::pictureFrom(x11::kApplicationIconSize, x11::kApplicationIconSize,
                             x11::kApplicationIconSize / 2, x11::kApplicationIconSize / 2, pixels.data());
        image.shared = true;
        x11::gApplicationIcon = x11::addImage(std::move(image));
    }
    return x11::gApplicationIcon;
}

IconHandle loadSystemIcon(int id)
{
    return id == IDI_APPLICATION ? systemApplicationIcon() : 0;
}

bool destroyCursor(CursorHandle cursor)
{
    CursorImage* image = x11::findCursor(cursor);
    if (image == nullptr)
        return false;
    if (image->shared)
        return true;
    if (image->cursor != 0) {
        if (x11::DisplayState* s = x11::openedDisplayState())
            XFreeCursor(s->display, image->cursor);
    }
    x11::gCursors.erase(cursor);
    return true;
}

bool destroyIcon(IconHandle icon)
{
    return destroyCursor(icon);
}

bool getCursorSize(CursorHandle cursor, int* width, int* height)
{
    CursorImage* image = x11::findCursor(cursor);
    if (image == nullptr)
        return false;
    if (width != nullptr)
        *width = image->width;
    if (height != nullptr)
        *height = image->height;
    return true;
}

}  // namespace platform
