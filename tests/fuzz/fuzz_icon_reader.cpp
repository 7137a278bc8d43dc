// Feeds arbitrary bytes to the icon and cursor reader; a decoded picture must be consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/image/icon_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::IconPicture picture;
    if (!platform::readIconFile(data, size, picture))
        return 0;
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.argb.size() != std::size_t(picture.width) * std::size_t(picture.height) || picture.hotX < 0 ||
        picture.hotY < 0 || picture.hotX >= picture.width || picture.hotY >= picture.height)
        std::abort();
    return 0;
}
