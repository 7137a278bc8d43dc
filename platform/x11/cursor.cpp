// Cursors and icons: system cursors from the cursor theme (or the core cursor
// font), Xcursor files, and pictures made from ARGB pixels.
#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>

#include "platform/cursor.h"
#include "platform/image/icon_reader.h"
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

// Large enough for any icon or cursor, small enough that the pixel count
// cannot overflow. All the sizes of one icon together hold no more pixels
// than one picture may.
constexpr int kMaxSide = 1024;
constexpr std::size_t kMaxPixels = std::size_t(kMaxSide) * kMaxSide;

bool validPicture(int width, int height, const std::uint32_t* argb)
{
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

int desktopCursorSize()
{
    constexpr int kUnsetSize = 32;
    x11::DisplayState* s = x11::displayState();
    const int size = s != nullptr ? XcursorGetDefaultSize(s->display) : 0;
    return size > 0 ? size : kUnsetSize;
}

CursorHandle loadCursorFromFile(const char* path)
{
    x11::DisplayState* s = x11::displayState();
    if (path == nullptr || s == nullptr)
        return 0;
    const x11::File file = x11::openRegularFile(path);
    if (!file)
        return 0;
    // Every frame of the size nearest to the desktop's.
    const x11::Images images(XcursorFileLoadImages(file.get(), desktopCursorSize()));
    if (!images || images->nimage < 1)
        return 0;
    const XcursorImage* first = images->images[0];
    if (!x11::validPicture(static_cast<int>(first->width), static_cast<int>(first->height), first->pixels))
        return 0;
    const std::vector<std::uint32_t> argb = x11::straightAlpha(*first);
    CursorImage image =
        x11::pictureFrom(static_cast<int>(first->width), static_cast<int>(first->height),
                         static_cast<int>(std::min(first->xhot, first->width - 1)),
                         static_cast<int>(std::min(first->yhot, first->height - 1)), argb.data());
    image.cursor = s->hasRender ? XcursorImagesLoadCursor(s->display, images.get()) : 0;
    return x11::addImage(std::move(image));
}

IconHandle loadIconFromFile(const char* path)
{
    if (path == nullptr)
        return 0;
    const x11::File file = x11::openRegularFile(path);
    if (!file)
        return 0;
    const x11::Images images(XcursorFileLoadAllImages(file.get()));
    if (!images)
        return 0;
    // The first frame of each size, largest first, within the bounds of a window icon.
    std::vector<const XcursorImage*> frames;
    for (int i = 0; i < images->nimage; ++i) {
        const XcursorImage* frame = images->images[i];
        const bool newSize = std::none_of(frames.begin(), frames.end(),
                                          [&](const XcursorImage* f) { return f->size == frame->size; });
        if (newSize && frame->width > 0 && frame->height > 0 && frame->width <= unsigned(kMaxIconSide) &&
            frame->height <= unsigned(kMaxIconSide))
            frames.push_back(frame);
    }
    std::sort(frames.begin(), frames.end(), [](const XcursorImage* a, const XcursorImage* b) {
        return a->width * a->height > b->width * b->height;
    });
    std::vector<std::vector<std::uint32_t>> pixels;
    std::vector<IconImage> sizes;
    std::size_t total = 0;
    for (const XcursorImage* frame : frames) {
        const std::size_t area = static_cast<std::size_t>(frame->width) * frame->height;
        if (area > kMaxIconPixels - total)
            continue;
        total += area;
        pixels.push_back(x11::straightAlpha(*frame));
        sizes.push_back(
            IconImage{static_cast<int>(frame->width), static_cast<int>(frame->height), pixels.back().data()});
    }
    return createIconFromImages(sizes.data(), static_cast<int>(sizes.size()));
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

IconHandle createIconFromImages(const IconImage* images, int count)
{
    if (images == nullptr || count < 1)
        return 0;
    std::size_t pixels = 0;
    for (int i = 0; i < count; ++i) {
        if (!x11::validPicture(images[i].width, images[i].height, images[i].argb))
            return 0;
        pixels += static_cast<std::size_t>(images[i].width) * static_cast<std::size_t>(images[i].height);
    }
    if (pixels > x11::kMaxPixels)
        return 0;
    CursorImage icon = x11::pictureFrom(images[0].width, images[0].height, images[0].width / 2,
                                        images[0].height / 2, images[0].argb);
    for (int i = 1; i < count; ++i) {
        const IconImage& size = images[i];
        const std::uint32_t* end =
            size.argb + static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
        icon.moreSizes.push_back(CursorImage::Picture{size.width, size.height, {size.argb, end}});
    }
    return x11::addImage(std::move(icon));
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
