/*
 * Turns a key name into one of the box's key actions. Named keys and space are matched before
 * typed characters, so a space accepts and never reaches typed; a name like F1 types nothing and
 * gives false.
 */
#include "platform/web/dom_box_keys.h"

#include "platform/web/dom_key_codes.h"

namespace platform::web {

bool answerBoxKey(core::MessageBoxModel& box, std::string_view key, bool shift)
{
    using core::BoxKey;
    if (key == "Enter" || key == " ")
        return box.key(BoxKey::Accept);
    if (key == "Escape")
        return box.key(BoxKey::Escape);
    if (key == "Tab")
        return box.key(shift ? BoxKey::Previous : BoxKey::Next);
    if (key == "ArrowLeft" || key == "ArrowUp")
        return box.key(BoxKey::Previous);
    if (key == "ArrowRight" || key == "ArrowDown")
        return box.key(BoxKey::Next);
    const char32_t character = typedCharacter(key);
    return character != 0 && box.typed(character);
}

}  // namespace platform::web
