// Native cursors: system cursors from the cursor theme (or the core cursor
// font), Xcursor and animated (.ani) cursor and icon files, read by the
// bounded readers of platform/image, and X cursors of pictures made from ARGB
// pixels.
#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>
#include <algorithm>
#include <memory>
#include <string>

#include "platform/cursor.h"
#include "platform/image/ani_reader.h"
#include "platform/image/whole_file.h"
#include "platform/image/xcursor_reader.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

// Rows are found by id. A slot without a name is null and is skipped by systemCursor, which uses
// coreShape only when no name yields a cursor.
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

// The contents of a regular file no larger than an icon or cursor file may be; false for
// anything else.
bool readCursorFileBytes(const char* path, std::string& content)
{
    // Every status other than Ok becomes false, so callers cannot tell a missing file from one
    // that is too large.
    return readWholeFile(path, kMaxIconFileBytes, content) == FileStatus::Ok;
}

// The pointer refers to the string's own storage: it is valid only while content lives and is not
// changed.
const std::uint8_t* bytesOf(const std::string& content)
{
    return reinterpret_cast<const std::uint8_t*>(content.data());
}

// Destroying the set also destroys the images counted in its nimage, so an early return in
// animatedCursor releases the frames added so far.
struct DestroyImages {
    void operator()(XcursorImages* images) const { XcursorImagesDestroy(images); }
};
using Images = std::unique_ptr<XcursorImages, DestroyImages>;

// An Xcursor image of a picture, which Xcursor wants with premultiplied alpha; null when out of
// memory.
XcursorImage* premultipliedImage(int width, int height, int hotX, int hotY, const std::uint32_t* argb)
{
    XcursorImage* xc = XcursorImageCreate(width, height);
    if (xc == nullptr)
        return nullptr;
    xc->xhot = static_cast<XcursorDim>(hotX);
    xc->yhot = static_cast<XcursorDim>(hotY);
    // Multiplied as size_t so that a large picture does not overflow int. argb must hold at least
    // this many pixels, row after row.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = argb[i];
        const std::uint32_t a = p >> 24;
        // Each colour is scaled by alpha and rounded down, so it never exceeds alpha. For
        // 0x80FF4000 alpha is 128, red 255 becomes 128, green 64 becomes 32 and blue stays 0,
        // giving 0x80802000.
        const std::uint32_t r = ((p >> 16) & 0xFF) * a / 255;
        const std::uint32_t g = ((p >> 8) & 0xFF) * a / 255;
        const std::uint32_t b = (p & 0xFF) * a / 255;
        xc->pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return xc;
}

// The native cursor of an animation's frames, each shown for its delay.
::Cursor animatedCursor(Display* display, const std::vector<CursorFrame>& frames)
{
    // This reserves room for all the frames, but nimage starts at 0 and grows as they are stored.
    const Images images(XcursorImagesCreate(static_cast<int>(frames.size())));
    if (!images)
        return 0;
    for (const CursorFrame& frame : frames) {
        const IconPicture& p = frame.picture;
        XcursorImage* image = premultipliedImage(p.width, p.height, p.hotX, p.hotY, p.argb.data());
        if (image == nullptr)
            return 0;
        image->delay = frame.delayMilliseconds;
        // The set owns the image from here. nimage must count only filled slots, since both
        // loading and destruction go by it.
        images->images[images->nimage++] = image;
    }
    return XcursorImagesLoadCursor(display, images.get());
}

}  // namespace

::Cursor nativeCursor(CursorHandle cursor)
{
    // The core:: qualifier is needed: without it the call would find this function again and
    // recurse.
    return static_cast<::Cursor>(core::nativeCursor(cursor));
}

// Gives 0 when no display is open, when hasRender is false, or when the image or the cursor cannot
// be made. A cursor obtained here is released with freeCursor.
core::NativeCursor cursorFromPicture(const CursorImage& image)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr || !s->hasRender)
        return 0;
    XcursorImage* xc =
        premultipliedImage(image.width, image.height, image.hotX, image.hotY, image.argb.data());
    if (xc == nullptr)
        return 0;
    const ::Cursor cursor = XcursorImageLoadCursor(s->display, xc);
    // The cursor keeps no reference to the client-side image, so the image is freed whether or not
    // loading succeeded.
    XcursorImageDestroy(xc);
    return cursor;
}

// Without an open display this does nothing, as there is no connection through which to free the
// cursor.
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
    // Once a name has loaded, the remaining ones are passed over. For IDC_HAND the order is
    // "pointer", then "hand2", then the font glyph XC_hand2.
    for (const char* name : kind->themeNames)
        if (cursor == 0 && name != nullptr)
            cursor = XcursorLibraryLoadCursor(s->display, name);
    if (cursor == 0)
        cursor = XCreateFontCursor(s->display, kind->coreShape);
    return static_cast<core::NativeCursor>(cursor);
}

int cursorSize()
{
    DisplayState* s = openedDisplayState();
    return s != nullptr ? XcursorGetDefaultSize(s->display) : 0;
}

// On failure *out is left untouched. Reading needs an open display even though the pixels
// themselves come from the file.
bool loadCursorFile(const char* path, CursorImage* out)
{
    DisplayState* s = openedDisplayState();
    std::string content;
    if (s == nullptr || !readCursorFileBytes(path, content))
        return false;
    const std::uint8_t* data = bytesOf(content);
    std::vector<CursorFrame> frames;
    // The format is told from the file's bytes, not from its name: what is not an .ani file is
    // read as Xcursor.
    const bool read = isAniFile(data, content.size())
                          ? readAniFrames(data, content.size(), desktopCursorSize(), frames)
                          : readXcursorFrames(data, content.size(), desktopCursorSize(), frames);
    if (!read)
        return false;
    // The first frame serves as the still picture. This relies on both readers delivering at least
    // one frame whenever they return true.
    const IconPicture& first = frames.front().picture;
    out->width = first.width;
    out->height = first.height;
    out->hotX = first.hotX;
    out->hotY = first.hotY;
    // Copied rather than moved, because animatedCursor below still reads this frame's pixels.
    out->argb = first.argb;
    // A cursor of 0 is not a failure here: the caller still receives the picture, its size and its
    // hot spot.
    out->cursor = s->hasRender ? animatedCursor(s->display, frames) : 0;
    return true;
}

bool loadIconFile(const char* path, std::vector<CursorImage::Picture>* sizes)
{
    std::string content;
    if (!readCursorFileBytes(path, content))
        return false;
    const std::uint8_t* data = bytesOf(content);
    std::vector<IconPicture> pictures;
    const bool read = isAniFile(data, content.size()) ? readAniIconPictures(data, content.size(), pictures)
                                                      : readXcursorSizes(data, content.size(), pictures);
    if (!read)
        return false;
    // Pictures are appended, so entries already in *sizes stay. The pixels can be moved out
    // because the local list is discarded afterwards.
    for (IconPicture& p : pictures)
        sizes->push_back(CursorImage::Picture{p.width, p.height, std::move(p.argb)});
    return true;
}

}  // namespace platform::x11
