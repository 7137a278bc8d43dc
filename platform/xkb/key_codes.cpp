// The key-code rule of platform/xkb/key_codes.h.
// Only the keysym numbering comes from X11's headers: plain constants.
#include "platform/xkb/key_codes.h"

#include <X11/keysym.h>

#include <string_view>
#include <utility>

#include "platform/messages.h"

namespace platform::xkb {
namespace {

KeyInfo key(int virtualKey, bool extended = false)
{
    return KeyInfo{static_cast<std::uint8_t>(virtualKey), extended};
}

// Keypad keys give their digit on the shifted level (or with NumLock); they are
// told by that level, so they keep their numeric codes with NumLock off.
bool keypadKey(Keysym shifted, KeyInfo* out)
{
    // The ten keypad digit keysyms are consecutive, so the distance from XK_KP_0 is the digit:
    // XK_KP_7 gives VK_NUMPAD0 + 7.
    if (shifted >= XK_KP_0 && shifted <= XK_KP_9) {
        *out = key(VK_NUMPAD0 + static_cast<int>(shifted - XK_KP_0));
        return true;
    }
    if (shifted == XK_KP_Decimal || shifted == XK_KP_Separator) {
        *out = key(shifted == XK_KP_Decimal ? VK_DECIMAL : VK_SEPARATOR);
        return true;
    }
    return false;
}

}  // namespace

// Tries the keypad meaning of the shifted level first, then works from the unshifted keysym alone:
// letters, digits and function keys by their offset in a range, the rest by the switch. The
// extended bit tells apart keys that share a code, such as the two Enter keys or an arrow and its
// keypad twin.
KeyInfo keyInfoForKeysyms(Keysym unshifted, Keysym shifted)
{
    KeyInfo keypad;
    // This must come before the switch: a key with XK_KP_End unshifted and XK_KP_1 shifted is
    // VK_NUMPAD1, but its unshifted keysym alone would make it VK_END.
    if (keypadKey(shifted, &keypad))
        return keypad;
    Keysym k = unshifted;
    if (k >= XK_a && k <= XK_z)
        return key('A' + static_cast<int>(k - XK_a));
    if (k >= XK_A && k <= XK_Z)
        return key('A' + static_cast<int>(k - XK_A));
    if (k >= XK_0 && k <= XK_9)
        return key('0' + static_cast<int>(k - XK_0));
    if (k >= XK_F1 && k <= XK_F24)
        return key(VK_F1 + static_cast<int>(k - XK_F1));
    if (k >= XK_KP_0 && k <= XK_KP_9)
        return key(VK_NUMPAD0 + static_cast<int>(k - XK_KP_0));
    switch (k) {
        case XK_Escape:
            return key(VK_ESCAPE);
        case XK_Tab:
        case XK_ISO_Left_Tab:
            return key(VK_TAB);
        case XK_BackSpace:
            return key(VK_BACK);
        case XK_Return:
            return key(VK_RETURN);
        case XK_KP_Enter:
            return key(VK_RETURN, true);
        case XK_space:
            return key(VK_SPACE);
        // Both Shift keys give the same result, so a caller cannot tell left from right by it;
        // Control and Alt differ in the extended bit.
        case XK_Shift_L:
        case XK_Shift_R:
            return key(VK_SHIFT);
        case XK_Control_L:
            return key(VK_CONTROL);
        case XK_Control_R:
            return key(VK_CONTROL, true);
        case XK_Alt_L:
        case XK_Meta_L:
            return key(VK_MENU);
        case XK_Alt_R:
        case XK_Meta_R:
        // Keys that choose a third level or another group (AltGr) count as the right Alt.
        case XK_ISO_Level3_Shift:
        case XK_Mode_switch:
            return key(VK_MENU, true);
        case XK_Super_L:
            return key(VK_LWIN, true);
        case XK_Super_R:
            return key(VK_RWIN, true);
        case XK_Menu:
            return key(VK_APPS, true);
        case XK_Pause:
        case XK_Break:
            return key(VK_PAUSE);
        case XK_Caps_Lock:
            return key(VK_CAPITAL);
        case XK_Num_Lock:
            return key(VK_NUMLOCK, true);
        case XK_Scroll_Lock:
            return key(VK_SCROLL);
        case XK_Print:
        case XK_Sys_Req:
            return key(VK_SNAPSHOT, true);
        case XK_Left:
            return key(VK_LEFT, true);
        case XK_Up:
            return key(VK_UP, true);
        case XK_Right:
            return key(VK_RIGHT, true);
        case XK_Down:
            return key(VK_DOWN, true);
        case XK_Prior:
            return key(VK_PRIOR, true);
        case XK_Next:
            return key(VK_NEXT, true);
        case XK_Home:
            return key(VK_HOME, true);
        case XK_End:
            return key(VK_END, true);
        case XK_Insert:
            return key(VK_INSERT, true);
        case XK_Delete:
            return key(VK_DELETE, true);
        case XK_KP_Left:
            return key(VK_LEFT);
        case XK_KP_Up:
            return key(VK_UP);
        case XK_KP_Right:
            return key(VK_RIGHT);
        case XK_KP_Down:
            return key(VK_DOWN);
        case XK_KP_Prior:
            return key(VK_PRIOR);
        case XK_KP_Next:
            return key(VK_NEXT);
        case XK_KP_Home:
            return key(VK_HOME);
        case XK_KP_End:
            return key(VK_END);
        case XK_KP_Begin:
            return key(VK_CLEAR);
        case XK_KP_Insert:
            return key(VK_INSERT);
        case XK_KP_Delete:
            return key(VK_DELETE);
        case XK_KP_Multiply:
            return key(VK_MULTIPLY);
        case XK_KP_Add:
            return key(VK_ADD);
        case XK_KP_Subtract:
            return key(VK_SUBTRACT);
        case XK_KP_Divide:
            return key(VK_DIVIDE, true);
        case XK_KP_Decimal:
            return key(VK_DECIMAL);
        case XK_KP_Separator:
            return key(VK_SEPARATOR);
        case XK_semicolon:
            return key(VK_OEM_1);
        case XK_equal:
            return key(VK_OEM_PLUS);
        case XK_comma:
            return key(VK_OEM_COMMA);
        case XK_minus:
            return key(VK_OEM_MINUS);
        case XK_period:
            return key(VK_OEM_PERIOD);
        case XK_slash:
            return key(VK_OEM_2);
        case XK_grave:
            return key(VK_OEM_3);
        case XK_bracketleft:
            return key(VK_OEM_4);
        case XK_backslash:
            return key(VK_OEM_5);
        case XK_bracketright:
            return key(VK_OEM_6);
        case XK_apostrophe:
            return key(VK_OEM_7);
        case XK_less:
            return key(VK_OEM_102);
        // Keysyms with no code, kNoKeysym among them, give virtualKey 0, which keyTableForGroup
        // stores as it is.
        default:
            return KeyInfo{};
    }
}

namespace {

// The column of a main-block key name "A<row><two digits>" (0 for other names).
int columnOf(const char (&name)[kKeyNameLength], char row)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The four characters are read by index, as the name has no terminator. AD01 with row 'D'
    // gives 1 and AE10 with row 'E' gives 10; TLDE fails on its first character.
    if (name[0] != 'A' || name[1] != row || !digit(name[2]) || !digit(name[3]))
        return 0;
    return (name[2] - '0') * 10 + (name[3] - '0');
}

// The US letter at a key's place (rows AD, AC and AB).
KeyInfo letterByPlace(const char (&name)[kKeyNameLength])
{
    static constexpr std::pair<char, std::string_view> kRows[] = {
        {'D', "QWERTYUIOP"}, {'C', "ASDFGHJKL"}, {'B', "ZXCVBNM"}};
    for (const auto& [row, letters] : kRows) {
        // Columns count from 1. AC02 picks 'S'; AD11 lies past the ten letters of its row, so it
        // gets no letter here and is left to its keysyms.
        const int column = columnOf(name, row);
        if (column >= 1 && column <= static_cast<int>(letters.size()))
            return key(letters[static_cast<std::size_t>(column - 1)]);
    }
    return KeyInfo{};
}

// AE01..AE09 are '1'..'9' and AE10 is '0'.
KeyInfo digitByPlace(const char (&name)[kKeyNameLength])
{
    const int column = columnOf(name, 'E');
    // AE11 and AE12 share the row but are not digits, and 0 means a name from elsewhere.
    if (column < 1 || column > 10)
        return KeyInfo{};
    return key(column == 10 ? '0' : '0' + column);
}

int latinLetter(Keysym k)
{
    if (k >= XK_a && k <= XK_z)
        return 'A' + static_cast<int>(k - XK_a);
    if (k >= XK_A && k <= XK_Z)
        return 'A' + static_cast<int>(k - XK_A);
    return 0;
}

// The letter of a key's unshifted or shifted level (0 for none).
int letterOf(const GroupKey& key)
{
    // Levels past the second, such as those behind AltGr, are ignored: a Latin letter there must
    // not make a Cyrillic group count as Latin.
    for (std::size_t level = 0; level < key.levels.size() && level < 2; ++level)
        if (int letter = latinLetter(key.levels[level]))
            return letter;
    return 0;
}

// A key with fewer levels reads as having no keysym there, which keyInfoForKeysyms accepts for
// either argument.
Keysym levelOf(const GroupKey& key, std::size_t level)
{
    return level < key.levels.size() ? key.levels[level] : kNoKeysym;
}

}  // namespace

// Works in two passes: the first looks through the whole group for a Latin letter, and the second
// settles each key by the first rule that gives a code. Keycodes not listed keep code 0, and a
// repeated keycode takes its last entry.
KeyTable keyTableForGroup(const std::vector<GroupKey>& keys)
{
    bool latin = false;
    for (const GroupKey& k : keys) latin = latin || letterOf(k) != 0;
    KeyTable table{};
    for (const GroupKey& k : keys) {
        if (k.keycode >= table.size())
            continue;
        // Place comes first because layouts differ in what the digit keys type: AE01 on a French
        // layout has an ampersand unshifted and '1' shifted, and still becomes '1'.
        KeyInfo info = digitByPlace(k.name);
        if (info.virtualKey == 0 && latin) {
            if (int letter = letterOf(k))
                info = key(letter);
        }
        // Only for groups without a Latin letter, such as Russian, where AD01 becomes 'Q'. In a
        // French group AB07 types a comma while M is on AC10; going by place there too would give
        // 'M' twice.
        if (info.virtualKey == 0 && !latin)
            info = letterByPlace(k.name);
        if (info.virtualKey == 0)
            info = keyInfoForKeysyms(levelOf(k, 0), levelOf(k, 1));
        table[k.keycode] = info;
    }
    return table;
}

}  // namespace platform::xkb
