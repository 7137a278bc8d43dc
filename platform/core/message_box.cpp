// The message box on the backend that has one of its own, else on X11.
#include "platform/message_box.h"

#include "platform/core/backend.h"

namespace platform {

int messageBox(const char* text, const char* caption, unsigned type)
{
    const core::Backend& chosen = core::backend();
    if (chosen.messageBox != nullptr)
        return chosen.messageBox(text, caption, type);
    return core::x11Backend().messageBox(text, caption, type);
}

}  // namespace platform
