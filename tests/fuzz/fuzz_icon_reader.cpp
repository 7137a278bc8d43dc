// Feeds arbitrary bytes to the icon and cursor reader; decoded pictures must be consistent.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/image/icon_reader.h"
#include "tests/fuzz/picture_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::IconPicture picture;
    if (platform::readCursorPicture(data, size, 32, picture))
        fuzz_checks::checkPicture(picture);
    std::vector<platform::IconPicture> pictures;
    if (platform::readIconPictures(data, size, pictures))
        fuzz_checks::checkIconSizes(pictures);
    return 0;
}
