/*
 * Turns a browser's key event into a virtual-key code and into the character it types. keyCodeOf
 * tries its rules in order and stops at the first that fits: the Latin letter typed, then letter,
 * digit and function keys by place, then the punctuation typed, then the table of places. It
 * learns what was typed from typedCharacter, which decodes the key's UTF-8 and gives 0 for a named
 * key; characterOfKey falls back on the same decoder. No state is kept between calls.
 */
#include "platform/web/dom_key_codes.h"

#include <string_view>
#include <utility>

#include "platform/messages.h"

namespace platform::web {
namespace {

struct NamedKey {
    std::string_view code;
    int virtualKey;
    bool extended;
};

// Keys by their place (KeyboardEvent.code), as the desktop numbers them.
constexpr NamedKey kByPlace[] = {
    {"Escape", VK_ESCAPE, false},
    {"Tab", VK_TAB, false},
    {"Backspace", VK_BACK, false},
    {"Enter", VK_RETURN, false},
    {"NumpadEnter", VK_RETURN, true},
    {"Space", VK_SPACE, false},
    {"ShiftLeft", VK_SHIFT, false},
    {"ShiftRight", VK_SHIFT, false},
    {"ControlLeft", VK_CONTROL, false},
    {"ControlRight", VK_CONTROL, true},
    {"AltLeft", VK_MENU, false},
    {"AltRight", VK_MENU, true},
    {"MetaLeft", VK_LWIN, true},
    {"MetaRight", VK_RWIN, true},
    {"ContextMenu", VK_APPS, true},
    {"Pause", VK_PAUSE, false},
    {"CapsLock", VK_CAPITAL, false},
    {"NumLock", VK_NUMLOCK, true},
    {"ScrollLock", VK_SCROLL, false},
    {"PrintScreen", VK_SNAPSHOT, true},
    {"ArrowLeft", VK_LEFT, true},
    {"ArrowUp", VK_UP, true},
    {"ArrowRight", VK_RIGHT, true},
    {"ArrowDown", VK_DOWN, true},
    {"PageUp", VK_PRIOR, true},
    {"PageDown", VK_NEXT, true},
    {"Home", VK_HOME, true},
    {"End", VK_END, true},
    {"Insert", VK_INSERT, true},
    {"Delete", VK_DELETE, true},
    {"NumpadMultiply", VK_MULTIPLY, false},
    {"NumpadAdd", VK_ADD, false},
    {"NumpadSubtract", VK_SUBTRACT, false},
    {"NumpadDivide", VK_DIVIDE, true},
    {"NumpadDecimal", VK_DECIMAL, false},
    {"NumpadComma", VK_SEPARATOR, false},
    {"Semicolon", VK_OEM_1, false},
    {"Equal", VK_OEM_PLUS, false},
    {"Comma", VK_OEM_COMMA, false},
    {"Minus", VK_OEM_MINUS, false},
    {"Period", VK_OEM_PERIOD, false},
    {"Slash", VK_OEM_2, false},
    {"Backquote", VK_OEM_3, false},
    {"BracketLeft", VK_OEM_4, false},
    {"Backslash", VK_OEM_5, false},
    {"BracketRight", VK_OEM_6, false},
    {"Quote", VK_OEM_7, false},
    {"IntlBackslash", VK_OEM_102, false},
};

// The punctuation keys by the character the layout puts on them, as the desktop tells them by
// their keysym.
constexpr std::pair<char32_t, int> kPunctuation[] = {
    {';', VK_OEM_1},      {'=', VK_OEM_PLUS}, {',', VK_OEM_COMMA}, {'-', VK_OEM_MINUS},
    {'.', VK_OEM_PERIOD}, {'/', VK_OEM_2},    {'`', VK_OEM_3},     {'[', VK_OEM_4},
    {'\\', VK_OEM_5},     {']', VK_OEM_6},    {'\'', VK_OEM_7},    {'<', VK_OEM_102},
};

DomKeyCode code(int virtualKey, bool extended = false)
{
    return DomKeyCode{static_cast<std::uint8_t>(virtualKey), extended};
}

// The number after `prefix` in `name` ("Digit7", "F12"), -1 when there is none.
int numberAfter(std::string_view name, std::string_view prefix)
{
    // At most two characters may follow the prefix, so the number stays below 100: F12 gives 12,
    // while NumpadEnter is refused by its length.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 2 ||
        name.substr(0, prefix.size()) != prefix)
        return -1;
    int number = 0;
    for (const char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

char32_t typedCharacter(std::string_view key)
{
    if (key.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(key[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t point = 0;
    if (lead < 0x80) {
        length = 1;
        point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    // The lead byte tells the whole length, which is what rules out named keys: Shift starts with
    // a one-byte S but is five bytes long.
    if (key.size() != length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: for the bytes C3 A9, 0x03 becomes 0xC0, and 0x29
        // makes it 0xE9.
        point = (point << 6) | (byte(i) & 0x3F);
    }
    // The smallest code point each length may carry, indexed by length. It refuses overlong forms:
    // C1 81 would decode to 0x41, below the 0x80 that two bytes need.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kShortest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return point < 0x20 || point == 0x7F ? 0 : point;
}

DomKeyCode keyCodeOf(std::string_view place, std::string_view key)
{
    const char32_t typed = typedCharacter(key);
    // Both cases give the capital's code, so Shift and Caps Lock make no difference.
    if (typed >= 'a' && typed <= 'z')
        return code('A' + static_cast<int>(typed - 'a'));
    if (typed >= 'A' && typed <= 'Z')
        return code(static_cast<int>(typed));
    // Reached only when no Latin letter was typed, as on a Cyrillic layout: KeyA then gives A.
    if (const int letter = place.size() == 4 && place.substr(0, 3) == "Key" ? place[3] : 0;
        letter >= 'A' && letter <= 'Z')
        return code(letter);
    // Going by place keeps the code when Shift makes the key type a symbol, or the layout does.
    if (const int digit = numberAfter(place, "Digit"); digit >= 0 && digit <= 9)
        return code('0' + digit);
    if (const int digit = numberAfter(place, "Numpad"); digit >= 0 && digit <= 9)
        return code(VK_NUMPAD0 + digit);
    if (const int function = numberAfter(place, "F"); function >= 1 && function <= 24)
        return code(VK_F1 + function - 1);
    const auto byPlace = [&]() {
        for (const NamedKey& named : kByPlace)
            if (named.code == place)
                return code(named.virtualKey, named.extended);
        return DomKeyCode{};
    };
    // The keypad's keys keep their codes whatever they type.
    if (place.substr(0, 6) == "Numpad")
        return byPlace();
    // A German layout types a minus on the Slash key, which gives VK_OEM_MINUS here. A shifted
    // character such as the question mark is not in the table and falls through to the key's
    // place.
    for (const auto& [character, virtualKey] : kPunctuation)
        if (typed == character)
            return code(virtualKey);
    return byPlace();
}

bool browserKeepsKey(std::string_view place)
{
    return place == "F5" || place == "F11" || place == "F12";
}

std::uint32_t characterOfKey(std::string_view key, bool controlHeld, bool altHeld)
{
    if (controlHeld || altHeld)
        return 0;
    if (key == "Enter")
        return '\r';
    if (key == "Tab")
        return '\t';
    // These names are longer than one character, so typedCharacter would give 0 for them.
    if (key == "Backspace")
        return '\b';
    if (key == "Escape")
        return 0x1B;
    return typedCharacter(key);
}

}  // namespace platform::web
