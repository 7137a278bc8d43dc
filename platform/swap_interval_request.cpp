// The swap interval the program asks for, from the environment.
#include <cstdlib>

#include "platform/gl_context.h"

namespace platform {

int swapIntervalRequest()
{
    constexpr int kDefault = 1;
    constexpr long kMost = 16;
    const char* text = std::getenv("LUMORA_SWAP_INTERVAL");
    if (text == nullptr || *text == '\0')
        return kDefault;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > kMost || !(*text >= '0' && *text <= '9'))
        return kDefault;
    return static_cast<int>(value);
}

}  // namespace platform
