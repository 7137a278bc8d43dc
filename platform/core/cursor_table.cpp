// The table of cursors and icons: pictures with a hot spot, and the native
// cursor the backend makes of each.
#include <unordered_map>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/cursor.h"

namespace platform::core {
namespace {

std::unordered_map<CursorHandle, CursorImage> gCursors;
std::unordered_map<int, CursorHandle> gSystemCursors;
CursorHandle gNextCursor = 1;
CursorHandle gApplicationIcon = 0;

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

NativeCursor nativeCursor(CursorHandle cursor)
{
    CursorImage* image = findCursor(cursor);
    if (image == nullptr || !backend().open())
        return 0;
    if (image->cursor == 0 && !image->argb.empty())
        image->cursor = backend().cursorFromPicture(*image);
    return image->cursor;
}

}  // namespace platform::core

namespace platform {

using core::backend;
using core::CursorImage;

CursorHandle loadSystemCursor(int id)
{
    auto cached = core::gSystemCursors.find(id);
    if (cached != core::gSystemCursors.end())
        return cached->second;
    if (!backend().open())
        return 0;
    const core::NativeCursor cursor = backend().systemCursor(id);
    if (cursor == 0)
        return 0;
    CursorImage image;
    image.cursor = cursor;
    image.shared = true;
    const CursorHandle handle = core::addImage(std::move(image));
    core::gSystemCursors.emplace(id, handle);
    return handle;
}

CursorHandle loadCursorFromFile(const char* path)
{
    if (path == nullptr || !backend().open())
        return 0;
    CursorImage image;
    if (!backend().loadCursorFile(path, &image) || image.width <= 0 || image.height <= 0 ||
        image.argb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return 0;
    return core::addImage(std::move(image));
}

CursorHandle createCursorFromPixels(int width, int height, int hotX, int hotY, const std::uint32_t* argb)
{
    if (!core::validPicture(width, height, argb) || hotX < 0 || hotY < 0 || hotX >= width || hotY >= height)
        return 0;
    return core::addImage(core::pictureFrom(width, height, hotX, hotY, argb));
}

IconHandle createIconFromPixels(int width, int height, const std::uint32_t* argb)
{
    if (!core::validPicture(width, height, argb))
        return 0;
    return core::addImage(core::pictureFrom(width, height, width / 2, height / 2, argb));
}

IconHandle systemApplicationIcon()
{
    if (core::gApplicationIcon == 0) {
        const std::vector<std::uint32_t> pixels = core::applicationIconPixels(core::kApplicationIconSize);
        CursorImage image =
            core::pictureFrom(core::kApplicationIconSize, core::kApplicationIconSize,
                              core::kApplicationIconSize / 2, core::kApplicationIconSize / 2, pixels.data());
        image.shared = true;
        core::gApplicationIcon = core::addImage(std::move(image));
    }
    return core::gApplicationIcon;
}

IconHandle loadSystemIcon(int id)
{
    return id == IDI_APPLICATION ? systemApplicationIcon() : 0;
}

bool destroyCursor(CursorHandle cursor)
{
    CursorImage* image = core::findCursor(cursor);
    if (image == nullptr)
        return false;
    if (image->shared)
        return true;
    if (image->cursor != 0 && backend().isOpen())
        backend().freeCursor(image->cursor);
    core::gCursors.erase(cursor);
    return true;
}

bool destroyIcon(IconHandle icon)
{
    return destroyCursor(icon);
}

bool getCursorSize(CursorHandle cursor, int* width, int* height)
{
    CursorImage* image = core::findCursor(cursor);
    if (image == nullptr)
        return false;
    if (width != nullptr)
        *width = image->width;
    if (height != nullptr)
        *height = image->height;
    return true;
}

}  // namespace platform
