// The table of cursors and icons: pictures with a hot spot (an icon with its
// further sizes), the native cursor the backend makes of each, and which of
// the sizes an icon file holds an icon takes.

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/core/core_state.h"
#include "platform/cursor.h"
#include "platform/image/picture_sizes.h"

namespace platform::core {
namespace {

CursorHandle addImage(CursorImage image)
{
    // Handles count up from 1 and are not handed out again after a destroy, so a stale handle
    // finds nothing instead of another picture. 0 stays free to mean failure.
    const CursorHandle handle = state().nextCursor++;
    state().cursors.emplace(handle, std::move(image));
    return handle;
}

// Large enough for any icon or cursor, small enough that the pixel count
// cannot overflow. All the sizes of one icon together hold no more pixels
// than one picture may.
constexpr int kMaxSide = 1024;
// This is 1,048,576 pixels: one 1024 x 1024 picture uses it all, and so do four of 512 x 512.
constexpr std::size_t kMaxPixels = std::size_t(kMaxSide) * kMaxSide;

// Has to pass before areaOf or pictureFrom sees the values: a negative side would turn into a huge
// size_t, and pictureFrom reads width * height pixels without a check of its own.
bool validPicture(int width, int height, const std::uint32_t* argb)
{
    return argb != nullptr && width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

std::size_t areaOf(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

CursorImage pictureFrom(int width, int height, int hotX, int hotY, const std::uint32_t* argb)
{
    CursorImage image;
    image.width = width;
    image.height = height;
    image.hotX = hotX;
    image.hotY = hotY;
    // The pixels are copied, so the caller's buffer may go once this returns.
    image.argb.assign(argb, argb + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return image;
}

}  // namespace

// The pointer leads into the table and holds until that entry is erased; adding other cursors does
// not move it.
CursorImage* findCursor(CursorHandle cursor)
{
    auto it = state().cursors.find(cursor);
    return it != state().cursors.end() ? &it->second : nullptr;
}

NativeCursor nativeCursor(CursorHandle cursor)
{
    CursorImage* image = findCursor(cursor);
    if (image == nullptr || !backend().open())
        return 0;
    // Made once and then kept in the entry for destroyCursor to free. If the backend answers 0,
    // the next call tries again. System cursors have no pixels and arrive with their native cursor
    // already set.
    if (image->cursor == 0 && !image->argb.empty())
        image->cursor = backend().cursorFromPicture(*image);
    return image->cursor;
}

std::vector<IconPictureView> windowIconPictures(IconHandle icon, IconHandle smallIcon)
{
    std::vector<IconPictureView> pictures;
    for (IconHandle handle : {icon, smallIcon}) {
        // With the same handle in both places, the first pass finds the list empty and adds the
        // pictures, and the second pass is skipped, so no size is offered twice.
        if (handle == 0 || (handle == smallIcon && smallIcon == icon && !pictures.empty()))
            continue;
        const CursorImage* image = findCursor(handle);
        if (image == nullptr || image->argb.empty())
            continue;
        // The views borrow the table's pixels, so they must be used before the icon is destroyed.
        pictures.push_back(IconPictureView{image->width, image->height, image->argb.data()});
        for (const CursorImage::Picture& size : image->moreSizes)
            pictures.push_back(IconPictureView{size.width, size.height, size.argb.data()});
    }
    return pictures;
}

}  // namespace platform::core

namespace platform {

using core::backend;
using core::CursorImage;

CursorHandle loadSystemCursor(int id)
{
    auto cached = core::state().systemCursors.find(id);
    if (cached != core::state().systemCursors.end())
        return cached->second;
    if (!backend().open())
        return 0;
    const core::NativeCursor cursor = backend().systemCursor(id);
    // A failure is not cached, so a later call asks the backend again.
    if (cursor == 0)
        return 0;
    CursorImage image;
    image.cursor = cursor;
    // Keeps destroyCursor from removing the entry, which would leave systemCursors holding a dead
    // handle. Width and height stay 0, and that is what getCursorSize reports for these.
    image.shared = true;
    const CursorHandle handle = core::addImage(std::move(image));
    core::state().systemCursors.emplace(id, handle);
    return handle;
}

int desktopCursorSize()
{
    constexpr int kUnsetSize = 32;
    const int size = backend().open() ? backend().cursorSize() : 0;
    // 0 stands both for no connection and for a desktop that sets no size; either way the answer
    // is 32.
    return size > 0 ? size : kUnsetSize;
}

CursorHandle loadCursorFromFile(const char* path)
{
    if (path == nullptr || backend().loadCursorFile == nullptr || !backend().open())
        return 0;
    CursorImage image;
    // The sides are tested for being positive before the casts, and the pixel count must match
    // them exactly: a 32 x 32 picture needs 1024 entries.
    if (!backend().loadCursorFile(path, &image) || image.width <= 0 || image.height <= 0 ||
        image.argb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return 0;
    return core::addImage(std::move(image));
}

CursorHandle createCursorFromPixels(int width, int height, int hotX, int hotY, const std::uint32_t* argb)
{
    // The hot spot must lie on a pixel of the picture, so a width of 32 allows hotX from 0 to 31.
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

IconHandle loadIconFromFile(const char* path)
{
    std::vector<CursorImage::Picture> sizes;
    if (path == nullptr || !backend().loadIconFile(path, &sizes))
        return 0;
    // A picture whose pixel count does not fit its sides is offered as an empty PictureSize
    // instead of being dropped, so that index i means the same picture in offered and in sizes.
    std::vector<PictureSize> offered;
    for (const CursorImage::Picture& size : sizes)
        offered.push_back(size.argb.size() == core::areaOf(size.width, size.height)
                              ? PictureSize{size.width, size.height, 0}
                              : PictureSize{});
    std::vector<IconImage> chosen;
    takeIconSizes(offered, [&](std::size_t i) {
        // Only borrows the pixels; sizes has to live until createIconFromImages has copied them.
        chosen.push_back(IconImage{sizes[i].width, sizes[i].height, sizes[i].argb.data()});
        return true;
    });
    // When nothing was chosen the count is 0, which createIconFromImages refuses, so the result is
    // 0.
    return createIconFromImages(chosen.data(), static_cast<int>(chosen.size()));
}

IconHandle createIconFromImages(const IconImage* images, int count)
{
    if (images == nullptr || count < 1)
        return 0;
    std::size_t pixels = 0;
    for (int i = 0; i < count; ++i) {
        // One bad picture refuses the whole icon. Nothing is added to the table until every
        // picture and the total have passed.
        if (!core::validPicture(images[i].width, images[i].height, images[i].argb))
            return 0;
        pixels += core::areaOf(images[i].width, images[i].height);
    }
    if (pixels > core::kMaxPixels)
        return 0;
    // The first image becomes the icon's main picture, whose size getCursorSize reports; the rest
    // go to moreSizes in the order given. The hot spot is the centre, 16, 16 for a 32 x 32
    // picture.
    CursorImage icon = core::pictureFrom(images[0].width, images[0].height, images[0].width / 2,
                                         images[0].height / 2, images[0].argb);
    for (int i = 1; i < count; ++i) {
        const IconImage& size = images[i];
        icon.moreSizes.push_back(CursorImage::Picture{
            size.width, size.height, {size.argb, size.argb + core::areaOf(size.width, size.height)}});
    }
    return core::addImage(std::move(icon));
}

IconHandle systemApplicationIcon()
{
    // Drawn on the first request only; later calls return the same handle, which stays valid
    // because the entry is marked shared.
    if (core::state().applicationIcon == 0) {
        const std::vector<std::uint32_t> pixels = core::applicationIconPixels(core::kApplicationIconSize);
        CursorImage image =
            core::pictureFrom(core::kApplicationIconSize, core::kApplicationIconSize,
                              core::kApplicationIconSize / 2, core::kApplicationIconSize / 2, pixels.data());
        image.shared = true;
        core::state().applicationIcon = core::addImage(std::move(image));
    }
    return core::state().applicationIcon;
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
    // Destroying a shared picture counts as success but leaves it in place for its other users.
    if (image->shared)
        return true;
    // Asks isOpen rather than open, so that freeing a cursor never opens a connection.
    if (image->cursor != 0 && backend().isOpen())
        backend().freeCursor(image->cursor);
    // Comes last because image points into the erased entry.
    core::state().cursors.erase(cursor);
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
    // Either pointer may be null when the caller wants only one side.
    if (width != nullptr)
        *width = image->width;
    if (height != nullptr)
        *height = image->height;
    return true;
}

}  // namespace platform
