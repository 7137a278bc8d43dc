/*
 * Turns a keysym into one of the message box's commands or, when it has none, into a character the
 * box may answer to. The box's own answer is passed back unchanged, and a keysym that gives
 * neither leaves the box untouched.
 */
#include "platform/xkb/box_keys.h"

#include <X11/keysym.h>

namespace platform::xkb {
namespace {

// Latin-1 keysyms are their characters' code points, others carry theirs above 0x01000000.
char32_t characterOf(Keysym keysym)
{
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<char32_t>(keysym);
    // The top byte is only a marker: 0x010020AC gives U+20AC.
    if ((keysym & 0xFF000000) == 0x01000000)
        return static_cast<char32_t>(keysym & 0x00FFFFFF);
    return 0;
}

}  // namespace

bool answerBoxKey(core::MessageBoxModel& box, Keysym keysym, bool shift)
{
    using core::BoxKey;
    switch (keysym) {
        case XK_Return:
        case XK_KP_Enter:
        case XK_space:
            return box.key(BoxKey::Accept);
        case XK_Escape:
            return box.key(BoxKey::Escape);
        case XK_Tab:
            return box.key(shift ? BoxKey::Previous : BoxKey::Next);
        // Shift+Tab usually arrives as this keysym, so it moves back whatever `shift` says.
        case XK_ISO_Left_Tab:
        case XK_Left:
        case XK_Up:
        case XK_KP_Left:
        case XK_KP_Up:
            return box.key(BoxKey::Previous);
        case XK_Right:
        case XK_Down:
        case XK_KP_Right:
        case XK_KP_Down:
            return box.key(BoxKey::Next);
        default: {
            const char32_t character = characterOf(keysym);
            return character != 0 && box.typed(character);
        }
    }
}

}  // namespace platform::xkb
