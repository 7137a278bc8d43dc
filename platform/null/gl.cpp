// GL on the backend without a display: the fixed pixel format (platform/core), and contexts
// and swaps that are only counted.
#include "platform/null/null_state.h"

namespace platform::null {

std::string noFormatReason()
{
    return "";
}

core::NativeContext createTheContext(const WindowEntry&)
{
    ++state().counters.contextsCreated;
    return state().nextContext++;
}

bool bindContext(const WindowEntry*, core::NativeContext)
{
    return true;
}

void deleteTheContext(core::NativeContext)
{
    ++state().counters.contextsDeleted;
}

bool countSwap(const WindowEntry& window, bool)
{
    NativeRecord* native = recordOf(window);
    if (native == nullptr)
        return false;
    ++native->record.swaps;
    ++state().counters.swaps;
    return true;
}

}  // namespace platform::null
