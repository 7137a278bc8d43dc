// Cursor and icon files, read here for every backend: a cursor of the desktop's size with its
// frames, an icon with the sizes a window icon can hold. A file that cannot be used says why in
// one line on stderr.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/cursor.h"
#include "platform/image/cursor_file.h"
#include "platform/image/picture_sizes.h"

namespace platform::core {
namespace {

// Sends one reason two ways: to stderr for whoever runs the program, and through noteFailure() so
// that lastError() gives the same text.
void tellUnusable(const char* kind, const char* path, const std::string& reason)
{
    std::fprintf(stderr, "lumora: cannot use the %s file \"%s\": %s\n", kind, path, reason.c_str());
    noteFailure(std::string("cannot use the ") + kind + " file \"" + path + "\": " + reason);
}

}  // namespace
}  // namespace platform::core

namespace platform {

using core::backend;
using core::CursorImage;

// The backend has to be open before the file is read, because desktopCursorSize() answers with its
// fallback otherwise. A null path gives 0 without a line on stderr.
CursorHandle loadCursorFromFile(const char* path)
{
    if (path == nullptr || !backend().open())
        return 0;
    std::vector<CursorFrame> frames;
    std::string reason;
    if (!readCursorFile(path, desktopCursorSize(), frames, reason)) {
        core::tellUnusable("cursor", path, reason);
        return 0;
    }
    // The pixels are copied, not moved: the same frame is also the first of the animation when the
    // frames are handed over below.
    IconPicture& first = frames.front().picture;
    CursorImage image;
    image.width = first.width;
    image.height = first.height;
    image.hotX = first.hotX;
    image.hotY = first.hotY;
    image.argb = first.argb;
    image.desktopSized = true;
    // A single frame leaves the animation empty, which is how nativeFrames() knows a still cursor
    // and gives it a delay of 0.
    if (frames.size() > 1)
        image.animation = std::move(frames);
    return core::addImage(std::move(image));
}

// A backend may supply an icon's pictures itself through declaredIconFile; the file is read only
// when that hook is absent or declines the path.
IconHandle loadIconFromFile(const char* path)
{
    if (path == nullptr)
        return 0;
    std::vector<CursorImage::Picture> sizes;
    if (backend().declaredIconFile == nullptr || !backend().declaredIconFile(path, &sizes)) {
        std::vector<IconPicture> pictures;
        std::string reason;
        if (!readIconFile(path, pictures, reason)) {
            core::tellUnusable("icon", path, reason);
            return 0;
        }
        for (IconPicture& p : pictures)
            sizes.push_back(CursorImage::Picture{p.width, p.height, std::move(p.argb)});
    }
    // Entry i here must describe entry i of sizes, since the callback below uses the index for
    // both. A picture whose pixel count does not match its sides, such as 2 x 2 with 3 pixels,
    // therefore gets an empty entry instead of being left out.
    std::vector<PictureSize> offered;
    for (const CursorImage::Picture& size : sizes)
        offered.push_back(size.argb.size() == static_cast<std::size_t>(size.width) * size.height
                              ? PictureSize{size.width, size.height, 0}
                              : PictureSize{});
    std::vector<IconImage> chosen;
    takeIconSizes(offered, [&](std::size_t i) {
        chosen.push_back(IconImage{sizes[i].width, sizes[i].height, sizes[i].argb.data()});
        return true;
    });
    // The chosen entries only point into the pixels of sizes, which must live until this call has
    // copied them. When nothing was chosen the count is 0 and so is the handle.
    return createIconFromImages(chosen.data(), static_cast<int>(chosen.size()));
}

}  // namespace platform
