// Feeds arbitrary bytes to the icon and cursor reader; decoded pictures must be consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/image/icon_reader.h"

namespace {

void checkPicture(const platform::IconPicture& picture)
{
    if (picture.width <= 0 || picture.height <= 0 || picture.width > platform::kMaxIconSide ||
        picture.height > platform::kMaxIconSide ||
        picture.argb.size() != std::size_t(picture.width) * std::size_t(picture.height) || picture.hotX < 0 ||
        picture.hotY < 0 || picture.hotX >= picture.width || picture.hotY >= picture.height)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::IconPicture picture;
    if (platform::readCursorPicture(data, size, 32, picture))
        checkPicture(picture);
    std::vector<platform::IconPicture> pictures;
    if (platform::readIconPictures(data, size, pictures)) {
        std::size_t pixels = 0;
        for (const platform::IconPicture& p : pictures) {
            checkPicture(p);
            pixels += p.argb.size();
        }
        if (pictures.empty() || pixels > platform::kMaxIconPixels)
            std::abort();
    }
    return 0;
}
