// The scale of the output scripts/with-compositor gives its compositor, for the cases that
// expect the output's pixels.
#pragma once

#include <cstdlib>
#include <string>

namespace testing_support {

// 1 where scripts/with-compositor does not say.
inline int compositorScale()
{
    const char* scale = std::getenv("LUMORA_COMPOSITOR_SCALE");
    return scale != nullptr && *scale != '\0' ? std::atoi(scale) : 1;
}

}  // namespace testing_support
