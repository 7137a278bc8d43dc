// Which backend the process uses.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/backend.h"

namespace platform::core {
namespace {

const Backend* gChosen = nullptr;

const Backend& fromEnvironment()
{
    const char* name = std::getenv("LUMORA_PLATFORM");
    if (name == nullptr || *name == '\0' || std::strcmp(name, "x11") == 0)
        return x11Backend();
    if (std::strcmp(name, "null") == 0)
        return nullBackend();
    std::fprintf(stderr, "lumora: unknown LUMORA_PLATFORM \"%s\" (x11 or null); using x11\n", name);
    return x11Backend();
}

}  // namespace

const Backend& backend()
{
    if (gChosen == nullptr)
        gChosen = &fromEnvironment();
    return *gChosen;
}

void useBackend(const Backend& chosen)
{
    gChosen = &chosen;
}

}  // namespace platform::core
