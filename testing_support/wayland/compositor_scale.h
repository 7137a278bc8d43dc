// The scale of the output scripts/with-compositor gives its compositor, for the cases that
// expect the output's pixels.
#pragma once

#include <cstdlib>
#include <string>

namespace testing_support {

// 1 where scripts/with-compositor does not say; fractional on kwin (1.5).
inline double compositorScale()
{
    const char* scale = std::getenv("LUMORA_COMPOSITOR_SCALE");
    return scale != nullptr && *scale != '\0' ? std::strtod(scale, nullptr) : 1.0;
}

}  // namespace testing_support
