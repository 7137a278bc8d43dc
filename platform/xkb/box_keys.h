// The message box's keys, for the backends that read XKB keysyms (X11,
// Wayland) and the display-free one: Enter, the keypad's Enter and space take
// the focused button, Esc closes a notice, Tab and the arrows move the focus,
// and a key that types a character answers with the button underlined with it.
#pragma once

#include "platform/core/message_box_model.h"
#include "platform/xkb/key_codes.h"

namespace platform::xkb {

// Hands the key to the box; tells whether its picture changed.
bool answerBoxKey(core::MessageBoxModel& box, Keysym keysym, bool shift);

}  // namespace platform::xkb
