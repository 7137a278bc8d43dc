// The output scripts/with-compositor gives its compositor, for the cases that look for windows on
// it or expect its pixels.
#pragma once

#include <cstdlib>
#include <string>

#include "testing_support/geometry.h"

namespace testing_support {

// Its size in units: the script's default.
inline constexpr Rect kCompositorOutput{0, 0, 1024, 768};

// Its scale: 1 where the script does not say; fractional on kwin (1.5).
inline double compositorScale()
{
    const char* scale = std::getenv("LUMORA_COMPOSITOR_SCALE");
    return scale != nullptr && *scale != '\0' ? std::strtod(scale, nullptr) : 1.0;
}

}  // namespace testing_support
