// Native cursors: system cursors from the cursor theme (or the core cursor
// font), Xcursor cursor and icon files, and X cursors of pictures made from
// ARGB pixels.
#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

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

// The pixels of an Xcursor image with the premultiplication undone, so they have the layout of
// the others.
std::vector<std::uint32_t> straightAlpha(const XcursorImage& image)
{
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint32_t p = image.pixels[i];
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
    return argb;
}

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

// Opens a regular file for reading, null for anything else: opening a FIFO without a writer
// would block, and a device may never end.
File openRegularFile(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    std::FILE* file = nullptr;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        file = ::fdopen(fd, "rb");
    if (file == nullptr)
        ::close(fd);
    return File(file);
}

struct DestroyImages {
    void operator()(XcursorImages* images) const { XcursorImagesDestroy(images); }
};
using Images = std::unique_ptr<XcursorImages, DestroyImages>;

// Larger pictures are no cursor; the pixel count of one cannot overflow.
constexpr XcursorDim kMaxCursorSide = 1024;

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

int cursorSize()
{
    DisplayState* s = openedDisplayState();
    return s != nullptr ? XcursorGetDefaultSize(s->display) : 0;
}

bool loadCursorFile(const char* path, CursorImage* out)
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return false;
    const File file = openRegularFile(path);
    if (!file)
        return false;
    // Every frame of the size nearest to the desktop's.
    const Images images(XcursorFileLoadImages(file.get(), desktopCursorSize()));
    if (!images || images->nimage < 1)
        return false;
    const XcursorImage& first = *images->images[0];
    if (first.width == 0 || first.height == 0 || first.width > kMaxCursorSide ||
        first.height > kMaxCursorSide)
        return false;
    out->width = static_cast<int>(first.width);
    out->height = static_cast<int>(first.height);
    out->hotX = static_cast<int>(std::min(first.xhot, first.width - 1));
    out->hotY = static_cast<int>(std::min(first.yhot, first.height - 1));
    out->argb = straightAlpha(first);
    out->cursor = s->hasRender ? XcursorImagesLoadCursor(s->display, images.get()) : 0;
    return true;
}

bool loadIconFile(const char* path, std::vector<CursorImage::Picture>* sizes)
{
    const File file = openRegularFile(path);
    if (!file)
        return false;
    const Images images(XcursorFileLoadAllImages(file.get()));
    if (!images)
        return false;
    // The first frame of each size; the others are the animation's.
    std::vector<const XcursorImage*> frames;
    for (int i = 0; i < images->nimage; ++i) {
        const XcursorImage* frame = images->images[i];
        if (frame->width == 0 || frame->height == 0 || frame->width > kMaxCursorSide ||
            frame->height > kMaxCursorSide)
            continue;
        if (std::none_of(frames.begin(), frames.end(),
                         [&](const XcursorImage* f) { return f->size == frame->size; }))
            frames.push_back(frame);
    }
    for (const XcursorImage* frame : frames)
        sizes->push_back(CursorImage::Picture{static_cast<int>(frame->width), static_cast<int>(frame->height),
                                              straightAlpha(*frame)});
    return !sizes->empty();
}

}  // namespace platform::x11
