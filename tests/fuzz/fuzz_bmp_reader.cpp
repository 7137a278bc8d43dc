// Feeds arbitrary bytes to the BMP reader; a decoded picture must be self-consistent and
// convertible to its 32-bit copy.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/image/bmp_reader.h"
#include "platform/image/dib_to_bgrx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::Dib dib;
    if (platform::readBmp(data, size, dib) != platform::BmpStatus::Ok)
        return 0;
    if (dib.width <= 0 || dib.height <= 0 || dib.width > platform::kMaxBitmapSide ||
        dib.height > platform::kMaxBitmapSide || dib.stride % 4 != 0 ||
        dib.pixels.size() != std::size_t(dib.stride) * std::size_t(dib.height))
        std::abort();
    if (dib.bitsPerPixel <= 8 && (dib.colorTable.empty() || dib.colorTable.size() > (1u << dib.bitsPerPixel)))
        std::abort();
    if (platform::dibToBgrx(dib).size() != std::size_t(dib.width) * std::size_t(dib.height))
        std::abort();
    return 0;
}
