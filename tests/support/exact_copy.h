// Test inputs in heap buffers of exactly their size, so the address sanitizer reports any read
// past their end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace bitmap_tests {

inline std::unique_ptr<std::uint8_t[]> exactCopy(const std::vector<std::uint8_t>& file, std::size_t length)
{
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[length]);
    std::memcpy(copy.get(), file.data(), length);
    return copy;
}

}  // namespace bitmap_tests
