#include "framework/gl/LumoraRuntime.h"

#include <cstdio>
#include <cstdlib>

namespace lumora {

namespace {

const char* describe(RunError error)
{
    switch (error) {
        case RunError::NullObject:
            return "null object reference";
        case RunError::AbstractMethod:
            return "call of an abstract method";
        case RunError::RangeCheck:
            return "range check error";
        case RunError::Overflow:
            return "arithmetic overflow";
    }
    return "run-time error";
}

}  // namespace

void runError(RunError error, const char* where)
{
    std::fprintf(stderr, "Runtime error %d: %s in %s\n", static_cast<int>(error), describe(error),
                 where ? where : "?");
    std::fflush(stderr);
    // No unwinding and no atexit handlers: the state that failed the check must not be used again.
    std::_Exit(static_cast<int>(error));
}

}  // namespace lumora
