// Keysyms to virtual-key codes, from a table of cases. Pure: needs no display.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/messages.h"
#include "platform/x11/x11_platform.h"

namespace {

using namespace platform;

struct KeyCase {
    KeySym unshifted;
    KeySym shifted;
    int virtualKey;
    bool extended;
};

// Each key as a keyboard map lists it: unshifted keysym, then shifted.
const KeyCase kCases[] = {
    {XK_a, XK_A, 'A', false},
    {XK_z, XK_Z, 'Z', false},
    {XK_w, XK_W, 'W', false},
    // A layout that lists the capital first still gives the letter.
    {XK_Q, NoSymbol, 'Q', false},
    {XK_1, XK_exclam, '1', false},
    {XK_0, XK_parenright, '0', false},
    {XK_8, XK_asterisk, '8', false},
    // Keypad digits give VK_NUMPAD whatever NumLock says (digit on the shifted level).
    {XK_KP_End, XK_KP_1, VK_NUMPAD1, false},
    {XK_KP_Insert, XK_KP_0, VK_NUMPAD0, false},
    {XK_KP_Prior, XK_KP_9, VK_NUMPAD9, false},
    {XK_KP_Delete, XK_KP_Decimal, VK_DECIMAL, false},
    {XK_KP_Add, NoSymbol, VK_ADD, false},
    {XK_KP_Enter, NoSymbol, VK_RETURN, true},
    {XK_KP_Divide, NoSymbol, VK_DIVIDE, true},
    {XK_Escape, NoSymbol, VK_ESCAPE, false},
    {XK_Return, NoSymbol, VK_RETURN, false},
    {XK_space, NoSymbol, VK_SPACE, false},
    {XK_Tab, XK_ISO_Left_Tab, VK_TAB, false},
    {XK_BackSpace, NoSymbol, VK_BACK, false},
    {XK_Left, NoSymbol, VK_LEFT, true},
    {XK_Up, NoSymbol, VK_UP, true},
    {XK_Right, NoSymbol, VK_RIGHT, true},
    {XK_Down, NoSymbol, VK_DOWN, true},
    {XK_Home, NoSymbol, VK_HOME, true},
    {XK_Delete, NoSymbol, VK_DELETE, true},
    {XK_F1, NoSymbol, VK_F1, false},
    {XK_F4, NoSymbol, VK_F4, false},
    {XK_F12, NoSymbol, VK_F12, false},
    {XK_Shift_L, NoSymbol, VK_SHIFT, false},
    {XK_Shift_R, NoSymbol, VK_SHIFT, false},
    {XK_Control_L, NoSymbol, VK_CONTROL, false},
    {XK_Control_R, NoSymbol, VK_CONTROL, true},
    {XK_Alt_L, XK_Meta_L, VK_MENU, false},
    {XK_Caps_Lock, NoSymbol, VK_CAPITAL, false},
    {XK_minus, XK_underscore, VK_OEM_MINUS, false},
    {XK_comma, XK_less, VK_OEM_COMMA, false},
    {XK_grave, XK_asciitilde, VK_OEM_3, false},
    // Keys without a code.
    {NoSymbol, NoSymbol, 0, false},
    {XK_agrave, XK_Agrave, 0, false},
};

TEST(KeyTable, UnshiftedKeysymsGiveTheirVirtualKeys)
{
    for (const KeyCase& c : kCases) {
        const x11::KeyInfo info = x11::keyInfoForKeysyms(c.unshifted, c.shifted);
        EXPECT_EQ(info.virtualKey, c.virtualKey) << XKeysymToString(c.unshifted);
        EXPECT_EQ(info.extended, c.extended) << XKeysymToString(c.unshifted);
    }
}

TEST(KeyTable, KeycodesOutsideTheTableHaveNoKey)
{
    EXPECT_EQ(x11::keyInfoForKeycode(256).virtualKey, 0);
    EXPECT_EQ(x11::keyInfoForKeycode(100000).virtualKey, 0);
    EXPECT_EQ(x11::keyInfoForKeycode(0xFFFFFFFFu).virtualKey, 0);
}

}  // namespace
