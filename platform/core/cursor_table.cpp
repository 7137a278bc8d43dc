// The table of cursors and icons: pictures with a hot spot (an icon with its
// further sizes, an animated cursor with its frames), and the native cursor the
// backend makes of each from pixels premultiplied here, once for every backend.

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/core/core_state.h"
#include "platform/cursor.h"

namespace platform::core {
namespace {

// Large enough for any icon or cursor, small enough that the pixel count
// cannot overflow. All the sizes of one icon together hold no more pixels
// than one picture may.
constexpr int kMaxSide = 1024;
// 1024 x 1024 = 1,048,576 pixels, so an icon with one picture of the largest size has no room for
// even a 1 x 1 second one.
constexpr std::size_t kMaxPixels = std::size_t(kMaxSide) * kMaxSide;

// Has to pass before pictureFrom() is called on a caller's pixels, as that reads width x height
// values with no check of its own.
bool validPicture(int width, int height, const std::uint32_t* argb)
{
    return argb != nullptr && width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// Copies the pixels, so the caller's buffer may go as soon as this returns.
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

std::size_t areaOf(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Rounded up: the exact inverse of the file readers' straightening (rounded down), so that a
// theme's or a file's premultiplied pixels reach the screen as they were drawn.
std::uint32_t premultiplied(std::uint32_t channel, std::uint32_t alpha)
{
    // A stored 101 at alpha 128 is straightened to 101 * 255 / 128 = 201, and comes back as (201 *
    // 128 + 254) / 255 = 101; rounding down here would give 100. Alpha 0 gives 0 and alpha 255
    // leaves the channel as it was.
    return (channel * alpha + 254) / 255;
}

// Alpha stays in the top byte and scales the other three: 0x80C90000 becomes 0x80650000, as 201 at
// alpha 128 gives 101.
NativeCursorFrame premultipliedFrame(const IconPicture& picture, std::uint32_t delayMilliseconds,
                                     bool desktopSized)
{
    NativeCursorFrame frame{picture.width, picture.height, picture.hotX, picture.hotY, delayMilliseconds, {},
                            desktopSized};
    frame.premultiplied.resize(picture.argb.size());
    for (std::size_t i = 0; i < picture.argb.size(); ++i) {
        const std::uint32_t p = picture.argb[i];
        const std::uint32_t a = p >> 24;
        frame.premultiplied[i] = (a << 24) | (premultiplied((p >> 16) & 0xFF, a) << 16) |
                                 (premultiplied((p >> 8) & 0xFF, a) << 8) | premultiplied(p & 0xFF, a);
    }
    return frame;
}

// The frames the backend makes the native cursor of: the animation's, or the one picture.
std::vector<NativeCursorFrame> nativeFrames(const CursorImage& image)
{
    std::vector<NativeCursorFrame> frames;
    if (image.animation.empty()) {
        frames.push_back(premultipliedFrame(
            IconPicture{image.width, image.height, image.hotX, image.hotY, true, image.argb}, 0,
            image.desktopSized));
        return frames;
    }
    // The animation already begins with the cursor's own picture, so adding image.argb as well
    // would show the first frame twice.
    for (const CursorFrame& frame : image.animation)
        frames.push_back(premultipliedFrame(frame.picture, frame.delayMilliseconds, image.desktopSized));
    return frames;
}

}  // namespace

// Handles count up from 1, which leaves 0 to mean none, and destroying a picture does not free its
// number for reuse. Sizes and hot spot are not checked here; that is left to the callers.
CursorHandle addImage(CursorImage image)
{
    const CursorHandle handle = state().nextCursor++;
    state().cursors.emplace(handle, std::move(image));
    return handle;
}

// The pointer stays good while other pictures are added, since an unordered_map does not move its
// elements, but ends when this one is erased.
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
    // Made once and kept in the entry. If the backend returns 0, the next use tries again. An
    // entry without pixels has nothing to build from, so whatever native cursor it holds is
    // returned as it is.
    if (image->cursor == 0 && !image->argb.empty())
        image->cursor = backend().cursorFromFrames(nativeFrames(*image));
    return image->cursor;
}

std::vector<IconPictureView> windowIconPictures(IconHandle icon, IconHandle smallIcon)
{
    std::vector<IconPictureView> pictures;
    for (IconHandle handle : {icon, smallIcon}) {
        // With icon and smallIcon both 5, the first pass finds the list empty and takes the
        // pictures; the second finds them there and skips the repeat.
        if (handle == 0 || (handle == smallIcon && smallIcon == icon && !pictures.empty()))
            continue;
        const CursorImage* image = findCursor(handle);
        if (image == nullptr || image->argb.empty())
            continue;
        // The views borrow the table's pixels, so they must not be used after the icon is
        // destroyed.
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

// Falls back to 32 when the backend cannot be opened or reports no positive size, so callers
// always get a usable side length.
int desktopCursorSize()
{
    constexpr int kUnsetSize = 32;
    const int size = backend().open() ? backend().cursorSize() : 0;
    return size > 0 ? size : kUnsetSize;
}

// The hot spot must lie on a pixel of the picture: for a width of 32, hotX runs from 0 to 31.
CursorHandle createCursorFromPixels(int width, int height, int hotX, int hotY, const std::uint32_t* argb)
{
    if (!core::validPicture(width, height, argb) || hotX < 0 || hotY < 0 || hotX >= width || hotY >= height)
        return 0;
    return core::addImage(core::pictureFrom(width, height, hotX, hotY, argb));
}

// An icon takes its centre as hot spot, 16,16 for 32 x 32, because icons live in the same table as
// cursors and need one too.
IconHandle createIconFromPixels(int width, int height, const std::uint32_t* argb)
{
    if (!core::validPicture(width, height, argb))
        return 0;
    return core::addImage(core::pictureFrom(width, height, width / 2, height / 2, argb));
}

// The first image becomes the main picture, the one getCursorSize() reports, and the others become
// further sizes in the order given. Every image is checked before anything is built, so one bad
// entry refuses the whole icon.
IconHandle createIconFromImages(const IconImage* images, int count)
{
    if (images == nullptr || count < 1)
        return 0;
    std::size_t pixels = 0;
    for (int i = 0; i < count; ++i) {
        if (!core::validPicture(images[i].width, images[i].height, images[i].argb))
            return 0;
        pixels += core::areaOf(images[i].width, images[i].height);
    }
    // Limits the sum, not just each picture: 256, 48, 32 and 16 square come to 69,120 pixels and
    // pass, while two of 1024 square do not.
    if (pixels > core::kMaxPixels)
        return 0;
    CursorImage icon = core::pictureFrom(images[0].width, images[0].height, images[0].width / 2,
                                         images[0].height / 2, images[0].argb);
    for (int i = 1; i < count; ++i) {
        const IconImage& size = images[i];
        icon.moreSizes.push_back(CursorImage::Picture{
            size.width, size.height, {size.argb, size.argb + core::areaOf(size.width, size.height)}});
    }
    return core::addImage(std::move(icon));
}

// Drawn on the first call and kept; later calls return the same handle. It is marked shared so
// that destroyCursor() leaves it alone, as the handle remembered here would otherwise name an
// erased entry.
IconHandle systemApplicationIcon()
{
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

// A shared picture reports success but stays in the table, so a caller may destroy any handle it
// was given without knowing where it came from.
bool destroyCursor(CursorHandle cursor)
{
    CursorImage* image = core::findCursor(cursor);
    if (image == nullptr)
        return false;
    if (image->shared)
        return true;
    // There is a native cursor only if one was made on first use, and it can be handed back only
    // while the backend is open. The table entry goes in either case.
    if (image->cursor != 0 && backend().isOpen())
        backend().freeCursor(image->cursor);
    // Ends the entry that image points to, so it has to come after the last use of image.
    core::state().cursors.erase(cursor);
    return true;
}

// Icons and cursors share one table and one run of handles, so the same removal serves both.
bool destroyIcon(IconHandle icon)
{
    return destroyCursor(icon);
}

// Gives the main picture's size: the first frame of an animated cursor, the first size of an icon.
// Either output may be null.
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
