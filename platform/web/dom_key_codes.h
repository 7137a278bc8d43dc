// A page's keys (KeyboardEvent.code and .key) to the desktop's virtual-key codes, by the rule of
// the desktop builds (platform/xkb/key_codes.h): a key gives the same code whatever Shift, Caps
// Lock or NumLock say; letters as the layout names them where it types a Latin letter, else by
// their place on a US keyboard; main-row digits by their place on every layout; keypad digits
// VK_NUMPAD0..9. Pure rules: built natively too, where the unit tests try them.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::web {

struct DomKeyCode {
    std::uint8_t virtualKey = 0;  // 0: a key the desktop has no code for
    bool extended = false;        // the extended bit of the key messages
};
DomKeyCode keyCodeOf(std::string_view code, std::string_view key);

// Whether the browser keeps its own use of the key (the key still reaches the program): F5
// reloads the page, F11 takes the browser to full screen and F12 opens its tools. Every other key
// is the program's alone, Ctrl+S included.
bool browserKeepsKey(std::string_view code);

// The one code point a KeyboardEvent.key (UTF-8) types, 0 for a named key ("Shift", "F1") or
// bytes that are not one code point.
char32_t typedCharacter(std::string_view key);
// The character a key-down gives a window, as translateMessage gives it on the desktop: what it
// types, and Enter, Tab, Backspace and Esc as their control characters; 0 with Ctrl or Alt held
// (Ctrl+S saves, it types nothing).
std::uint32_t characterOfKey(std::string_view key, bool controlHeld, bool altHeld);

}  // namespace platform::web
