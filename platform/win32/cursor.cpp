// Cursors and icons: the system's shared ones, .cur/.ani files through LoadCursorFromFileA, .ico
// files through LoadImageA, and pictures made with CreateIconIndirect.
#include "platform/cursor.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/image/icon_reader.h"
#include "platform/image/whole_file.h"
#include "platform/win32/win32_platform.h"

namespace platform {

namespace {

// Handles this process made (to destroy) and the shared ones it handed out (to keep).
std::set<std::uint32_t>& created()
{
    static std::set<std::uint32_t> handles;
    return handles;
}

std::set<std::uint32_t>& shared()
{
    static std::set<std::uint32_t> handles;
    return handles;
}

std::uint32_t keepCreated(HICON icon)
{
    const std::uint32_t handle = win32::handleOf(icon);
    if (icon != nullptr && handle == 0) {
        DestroyIcon(icon);
        return 0;
    }
    if (handle != 0)
        created().insert(handle);
    return handle;
}

std::uint32_t keepShared(HANDLE picture)
{
    const std::uint32_t handle = win32::handleOf(picture);
    if (handle != 0)
        shared().insert(handle);
    return handle;
}

// A 32-bit picture with straight alpha and an empty mask: the alpha channel is the shape.
HICON pictureFromPixels(bool icon, int width, int height, int hotX, int hotY, const std::uint32_t* argb)
{
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = width;
    header.bV5Height = -height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HBITMAP color = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header),
                                           DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (color == nullptr)
        return nullptr;
    std::memcpy(bits, argb, std::size_t(width) * std::size_t(height) * sizeof(std::uint32_t));
    const HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = icon;
    info.xHotspot = DWORD(hotX);
    info.yHotspot = DWORD(hotY);
    info.hbmMask = mask;
    info.hbmColor = color;
    const HICON picture = mask != nullptr ? CreateIconIndirect(&info) : nullptr;
    DeleteObject(color);
    if (mask != nullptr)
        DeleteObject(mask);
    return picture;
}

bool validPicture(int width, int height, const std::uint32_t* argb)
{
    return argb != nullptr && width > 0 && height > 0 && width <= 1024 && height <= 1024;
}

// The system's loaders open a pipe or a device as readily as a file: only regular files go to them.
bool isRegularFile(const char* path)
{
    const HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool regular = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return regular;
}

// Icon and cursor files hold a few small pictures; anything larger is no such file.
constexpr std::uint64_t kMaxIconFileBytes = 16 * 1024 * 1024;

// The system's loaders trust the file: Wine's divides by zero on some malformed ones. A .cur or
// .ico file reaches them only once the project's own reader takes it as the same kind of
// picture; an animated cursor (a RIFF file) goes to the system's loader as it is. Why a file is
// not handed over; empty when it is.
std::string whyNotForTheSystem(const char* path, bool cursor)
{
    if (!isRegularFile(path))
        return "it cannot be opened, or is no regular file";
    std::string content;
    if (readWholeFile(path, kMaxIconFileBytes, content) != FileStatus::Ok)
        return "it cannot be read, or is larger than a cursor or icon file may be";
    if (cursor && content.compare(0, 4, "RIFF") == 0)
        return "";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    IconPicture picture;
    std::vector<IconPicture> pictures;
    const bool read = cursor ? readCursorPicture(bytes, content.size(), desktopCursorSize(), picture)
                             : readIconPictures(bytes, content.size(), pictures);
    return read ? "" : "it is no .cur, .ico or .ani file whose pictures can be read";
}

// One line on stderr saying why a cursor or icon file gives nothing.
void tellUnusable(const char* kind, const char* path, const std::string& reason)
{
    std::fprintf(stderr, "lumora: cannot use the %s file \"%s\": %s\n", kind, path, reason.c_str());
}

// The handle the system's loader made of a file that passed whyNotForTheSystem, said as above
// when the loader refuses it all the same.
template <typename Handle>
Handle loadedOrTold(Handle handle, const char* kind, const char* path)
{
    if (handle == nullptr)
        tellUnusable(kind, path, "the system's loader refuses it");
    return handle;
}

bool destroyPicture(std::uint32_t handle)
{
    if (shared().count(handle) != 0)
        return true;
    if (created().erase(handle) == 0)
        return false;
    DestroyIcon(win32::native<HICON>(handle));
    return true;
}

}  // namespace

CursorHandle loadSystemCursor(int id)
{
    // An id the system has no cursor for gives null.
    return keepShared(LoadCursorA(nullptr, MAKEINTRESOURCEA(id)));
}

int desktopCursorSize()
{
    constexpr int kUnsetSize = 32;
    const int size = GetSystemMetrics(SM_CXCURSOR);
    return size > 0 ? size : kUnsetSize;
}

CursorHandle loadCursorFromFile(const char* path)
{
    if (path == nullptr)
        return 0;
    if (const std::string why = whyNotForTheSystem(path, true); !why.empty()) {
        tellUnusable("cursor", path, why);
        return 0;
    }
    // The system takes the picture of its own cursor size from the file.
    return keepCreated(loadedOrTold(LoadCursorFromFileA(path), "cursor", path));
}

IconHandle loadIconFromFile(const char* path)
{
    if (path == nullptr)
        return 0;
    if (const std::string why = whyNotForTheSystem(path, false); !why.empty()) {
        tellUnusable("icon", path, why);
        return 0;
    }
    // Of an icon file's sizes, the system takes the one of its icon size.
    return keepCreated(loadedOrTold(
        static_cast<HICON>(LoadImageA(nullptr, path, IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE)),
        "icon", path));
}

CursorHandle createCursorFromPixels(int width, int height, int hotX, int hotY, const std::uint32_t* argb)
{
    if (!validPicture(width, height, argb) || hotX < 0 || hotY < 0 || hotX >= width || hotY >= height)
        return 0;
    return keepCreated(pictureFromPixels(false, width, height, hotX, hotY, argb));
}

IconHandle createIconFromPixels(int width, int height, const std::uint32_t* argb)
{
    if (!validPicture(width, height, argb))
        return 0;
    return keepCreated(pictureFromPixels(true, width, height, width / 2, height / 2, argb));
}

IconHandle createIconFromImages(const IconImage* images, int count)
{
    if (images == nullptr || count < 1)
        return 0;
    for (int i = 0; i < count; ++i)
        if (!validPicture(images[i].width, images[i].height, images[i].argb))
            return 0;
    // An icon handle holds one picture there: the first, the icon's size, which the system
    // scales where it shows a smaller one.
    return createIconFromPixels(images[0].width, images[0].height, images[0].argb);
}

IconHandle loadSystemIcon(int id)
{
    return keepShared(LoadIconA(nullptr, MAKEINTRESOURCEA(id)));
}

IconHandle systemApplicationIcon()
{
    return keepShared(LoadIconA(nullptr, IDI_APPLICATION));
}

bool destroyCursor(CursorHandle cursor)
{
    return destroyPicture(cursor);
}

bool destroyIcon(IconHandle icon)
{
    return destroyPicture(icon);
}

bool getCursorSize(CursorHandle cursor, int* width, int* height)
{
    if (cursor == 0 || (created().count(cursor) == 0 && shared().count(cursor) == 0))
        return false;
    ICONINFO info{};
    if (!GetIconInfo(win32::native<HICON>(cursor), &info))
        return false;
    BITMAP bitmap{};
    const bool colored = info.hbmColor != nullptr;
    const bool measured = GetObjectA(colored ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap) != 0;
    if (info.hbmColor != nullptr)
        DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        DeleteObject(info.hbmMask);
    if (!measured)
        return false;
    if (width != nullptr)
        *width = bitmap.bmWidth;
    // A monochrome cursor's mask holds its AND and XOR halves one above the other.
    if (height != nullptr)
        *height = colored ? bitmap.bmHeight : bitmap.bmHeight / 2;
    return true;
}

}  // namespace platform
