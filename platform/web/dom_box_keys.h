// The message box's keys on a page, by KeyboardEvent.key, as on the desktop (platform/xkb/
// box_keys.h): Enter and space take the focused button, Esc closes a notice, Tab and the
// arrows move the focus, and a key that types a character answers with the button underlined
// with it.
#pragma once

#include <string_view>

#include "platform/core/message_box_model.h"

namespace platform::web {

// Hands the key to the box; tells whether its picture changed.
bool answerBoxKey(core::MessageBoxModel& box, std::string_view key, bool shift);

}  // namespace platform::web
