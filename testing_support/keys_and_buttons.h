// Keys, modifiers and pointer buttons as the input drivers take them, named without any window
// system's header so that cases written once compile everywhere, Windows included. Keysyms are
// X11's numbers (xkbcommon's are the same): a Latin letter's keysym is its lower-case ASCII code,
// a digit's its ASCII code.
#pragma once

#include "platform/messages.h"

namespace testing_support {

// Modifier keys held around a key event.
enum Modifier : unsigned {
    kNoModifier = 0,
    kShift = 1u << 0,
    kControl = 1u << 1,
    kAlt = 1u << 2,
};

// Pointer buttons as X numbers them.
constexpr unsigned kLeftButton = 1;
constexpr unsigned kMiddleButton = 2;
constexpr unsigned kRightButton = 3;

namespace keysym {
constexpr unsigned long kSpace = 0x0020;
constexpr unsigned long kTab = 0xff09;
constexpr unsigned long kReturn = 0xff0d;
constexpr unsigned long kEscape = 0xff1b;
constexpr unsigned long kKeypadEnter = 0xff8d;
constexpr unsigned long kLeft = 0xff51;
constexpr unsigned long kRight = 0xff53;
constexpr unsigned long kF4 = 0xffc1;
constexpr unsigned long kShiftLeft = 0xffe1;
constexpr unsigned long kAltLeft = 0xffe9;
// 'a'..'z' and '0'..'9'.
constexpr unsigned long letter(char lowerCase)
{
    return static_cast<unsigned char>(lowerCase);
}
}  // namespace keysym

// The Windows virtual-key code of one of the keys above (0 for any other), for the drivers
// that inject virtual keys.
constexpr int virtualKeyOf(unsigned long sym)
{
    if (sym >= 'a' && sym <= 'z')
        return static_cast<int>(sym - 'a' + 'A');
    if (sym >= '0' && sym <= '9')
        return static_cast<int>(sym);
    switch (sym) {
        case keysym::kSpace:
            return platform::VK_SPACE;
        case keysym::kTab:
            return platform::VK_TAB;
        case keysym::kReturn:
        case keysym::kKeypadEnter:
            return platform::VK_RETURN;
        case keysym::kEscape:
            return platform::VK_ESCAPE;
        case keysym::kLeft:
            return platform::VK_LEFT;
        case keysym::kRight:
            return platform::VK_RIGHT;
        case keysym::kF4:
            return platform::VK_F4;
        case keysym::kShiftLeft:
            return platform::VK_SHIFT;
        case keysym::kAltLeft:
            return platform::VK_MENU;
        default:
            return 0;
    }
}

}  // namespace testing_support
