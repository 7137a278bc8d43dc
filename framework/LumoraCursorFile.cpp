#include "framework/LumoraCursorFile.h"

#include <string>

#include "platform/cursor.h"
#include "platform/image/bmp_reader.h"
#include "platform/image/icon_reader.h"

namespace lumora {

namespace {

// Icon and cursor files hold a few small pictures; anything larger is no such file.
constexpr std::uint64_t kMaxIconFileBytes = 16 * 1024 * 1024;

bool readWindowsIcon(const char* path, platform::IconPicture& picture)
{
    std::string content;
    return path != nullptr && platform::readWholeFile(path, kMaxIconFileBytes, content) &&
           platform::readIconFile(reinterpret_cast<const std::uint8_t*>(content.data()), content.size(),
                                  picture);
}

}  // namespace

platform::CursorHandle loadCursorFile(const char* path)
{
    if (path == nullptr)
        return 0;
    if (const platform::CursorHandle cursor = platform::loadCursorFromFile(path))
        return cursor;
    platform::IconPicture picture;
    if (!readWindowsIcon(path, picture))
        return 0;
    return platform::createCursorFromPixels(picture.width, picture.height, picture.hotX, picture.hotY,
                                            picture.argb.data());
}

platform::IconHandle loadIconFile(const char* path)
{
    if (path == nullptr)
        return 0;
    // Cursors and icons share one kind of handle, so an Xcursor file serves as an icon too.
    if (const platform::CursorHandle cursor = platform::loadCursorFromFile(path))
        return cursor;
    platform::IconPicture picture;
    if (!readWindowsIcon(path, picture))
        return 0;
    return platform::createIconFromPixels(picture.width, picture.height, picture.argb.data());
}

}  // namespace lumora
