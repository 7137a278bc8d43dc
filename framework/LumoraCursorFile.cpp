/*
 * Turns a file path into a cursor or icon handle in two attempts. The platform's own loader goes
 * first; if it gives 0, the whole file is read, decoded into pictures and handed to the platform
 * as pixels. A null path, a failed read or a failed decode ends in 0.
 */
#include "framework/LumoraCursorFile.h"

#include <string>
#include <vector>

#include "platform/cursor.h"
#include "platform/image/icon_reader.h"
#include "platform/image/whole_file.h"

namespace lumora {

namespace {

// The contents of a regular file of at most kMaxIconFileBytes; false for anything else.
bool readIconFileBytes(const char* path, std::string& content)
{
    return platform::readWholeFile(path, platform::kMaxIconFileBytes, content) == platform::FileStatus::Ok;
}

const std::uint8_t* bytesOf(const std::string& content)
{
    return reinterpret_cast<const std::uint8_t*>(content.data());
}

}  // namespace

platform::CursorHandle loadCursorFile(const char* path)
{
    if (path == nullptr)
        return 0;
    if (const platform::CursorHandle cursor = platform::loadCursorFromFile(path))
        return cursor;
    std::string content;
    platform::IconPicture picture;
    // The read has to stand first: || stops at its failure, so the decoder runs only on content
    // that was read completely.
    if (!readIconFileBytes(path, content) ||
        !platform::readCursorPicture(bytesOf(content), content.size(), platform::desktopCursorSize(),
                                     picture))
        return 0;
    return platform::createCursorFromPixels(picture.width, picture.height, picture.hotX, picture.hotY,
                                            picture.argb.data());
}

platform::IconHandle loadIconFile(const char* path)
{
    if (path == nullptr)
        return 0;
    if (const platform::IconHandle icon = platform::loadIconFromFile(path))
        return icon;
    std::string content;
    std::vector<platform::IconPicture> pictures;
    if (!readIconFileBytes(path, content) ||
        !platform::readIconPictures(bytesOf(content), content.size(), pictures))
        return 0;
    std::vector<platform::IconImage> sizes;
    // Each entry only points at the pixels inside pictures, which must stay alive and unchanged
    // until the icon has been created.
    for (const platform::IconPicture& p : pictures)
        sizes.push_back(platform::IconImage{p.width, p.height, p.argb.data()});
    return platform::createIconFromImages(sizes.data(), int(sizes.size()));
}

}  // namespace lumora
