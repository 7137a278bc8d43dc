// Feeds arbitrary bytes to the Xcursor and animated cursor readers; what they give must keep
// the bounds of cursor files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/image/ani_reader.h"
#include "platform/image/xcursor_reader.h"

namespace {

void checkPicture(const platform::IconPicture& picture)
{
    if (picture.width <= 0 || picture.height <= 0 || picture.width > platform::kMaxIconSide ||
        picture.height > platform::kMaxIconSide ||
        picture.argb.size() != std::size_t(picture.width) * std::size_t(picture.height) || picture.hotX < 0 ||
        picture.hotY < 0 || picture.hotX >= picture.width || picture.hotY >= picture.height)
        std::abort();
}

void checkFrames(const std::vector<platform::CursorFrame>& frames)
{
    std::size_t pixels = 0;
    for (const platform::CursorFrame& frame : frames) {
        checkPicture(frame.picture);
        pixels += frame.picture.argb.size();
    }
    if (frames.empty() || frames.size() > platform::kMaxCursorFrames ||
        pixels > platform::kMaxCursorFramePixels)
        std::abort();
}

void checkSizes(const std::vector<platform::IconPicture>& sizes)
{
    std::size_t pixels = 0;
    for (const platform::IconPicture& p : sizes) {
        checkPicture(p);
        pixels += p.argb.size();
    }
    if (sizes.empty() || pixels > platform::kMaxIconPixels)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<platform::CursorFrame> frames;
    std::vector<platform::IconPicture> sizes;
    if (platform::readXcursorFrames(data, size, 32, frames))
        checkFrames(frames);
    if (platform::readXcursorSizes(data, size, sizes))
        checkSizes(sizes);
    frames.clear();
    sizes.clear();
    if (platform::readAniFrames(data, size, 32, frames))
        checkFrames(frames);
    if (platform::readAniIconPictures(data, size, sizes))
        checkSizes(sizes);
    return 0;
}
