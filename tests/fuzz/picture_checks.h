// What every picture a cursor or icon reader gives must be, whatever the input: within the
// bounds of icon and cursor files, its pixels all there and its hot spot inside. A violation
// aborts, which the fuzzer reports.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <vector>

#include "platform/image/icon_reader.h"

namespace fuzz_checks {

inline void checkPicture(const platform::IconPicture& picture)
{
    if (picture.width <= 0 || picture.height <= 0 || picture.width > platform::kMaxIconSide ||
        picture.height > platform::kMaxIconSide ||
        picture.argb.size() != std::size_t(picture.width) * std::size_t(picture.height) || picture.hotX < 0 ||
        picture.hotY < 0 || picture.hotX >= picture.width || picture.hotY >= picture.height)
        std::abort();
}

// The sizes of one icon: at least one, and no more pixels together than the bound.
inline void checkIconSizes(const std::vector<platform::IconPicture>& pictures)
{
    std::size_t pixels = 0;
    for (const platform::IconPicture& p : pictures) {
        checkPicture(p);
        pixels += p.argb.size();
    }
    if (pictures.empty() || pixels > platform::kMaxIconPixels)
        std::abort();
}

}  // namespace fuzz_checks
