// Running out of memory on purpose, in a child process: the address-space limit is lowered to
// what the process maps now plus some headroom, so a larger allocation fails as it does when
// memory is exhausted. AddressSanitizer ends the process on such a failure instead of letting
// std::bad_alloc be thrown, and Windows has no such limit, so those builds skip these tests.
#pragma once

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <vector>

#include "tests/support/bmp_builder.h"

#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__)
#define LUMORA_ALLOCATION_FAILURE_THROWS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_ALLOCATION_FAILURE_THROWS 0
#endif
#endif
#ifndef LUMORA_ALLOCATION_FAILURE_THROWS
#define LUMORA_ALLOCATION_FAILURE_THROWS 1
#endif

namespace bitmap_tests {

// False when the limit cannot be set.
inline bool limitAddressSpace(std::size_t headroom)
{
#ifdef _WIN32
    static_cast<void>(headroom);
    return false;
#else
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    if (!(statm >> pages))
        return false;
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + headroom;
    const rlimit lowered{limit, limit};
    return setrlimit(RLIMIT_AS, &lowered) == 0;
#endif
}

// A file of a few hundred bytes that declares an 8-bit picture of 8192 × 8192 pixels (64 MiB,
// and 256 MiB as a 32-bit copy), all of colour 0 (grey): its run-length data ends at once.
inline std::vector<std::uint8_t> hugeRlePicture()
{
    BmpRecipe recipe;
    recipe.bitsPerPixel = 8;
    recipe.compression = kRle8;
    recipe.width = 1;
    recipe.height = 1;
    recipe.colorTable = {Colour{128, 128, 128}};
    recipe.pixels = {0};
    std::vector<std::uint8_t> file = buildBmp(recipe);
    file.resize(file[10] | file[11] << 8);
    file.push_back(0);
    file.push_back(1);
    for (int i = 0; i < 4; ++i) {
        file[18 + std::size_t(i)] = std::uint8_t(8192u >> (8 * i));
        file[22 + std::size_t(i)] = std::uint8_t(8192u >> (8 * i));
        file[34 + std::size_t(i)] = 0;
    }
    return file;
}

}  // namespace bitmap_tests
