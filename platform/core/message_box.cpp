// The message box on the chosen backend.
#include "platform/message_box.h"

#include "platform/core/backend.h"

namespace platform {

int messageBox(const char* text, const char* caption, unsigned type)
{
    return core::backend().messageBox(text, caption, type);
}

}  // namespace platform
