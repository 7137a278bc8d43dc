// Keysyms and keyboard layouts to virtual-key codes, from tables of cases. Pure:
// needs no display.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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

x11::GroupKey groupKey(unsigned keycode, const char* name, std::vector<KeySym> levels)
{
    x11::GroupKey key;
    key.keycode = keycode;
    std::memcpy(key.name, name, sizeof key.name);
    key.levels = std::move(levels);
    return key;
}

struct GroupKeyCase {
    x11::GroupKey key;
    int virtualKey;
};

struct LayoutCase {
    const char* layout;
    std::vector<GroupKeyCase> keys;
};

// A few keys of each layout group as the server describes them (keycodes of
// the evdev rules), with the code each must get.
const LayoutCase kLayouts[] = {
    {"fr",
     {
         // Letters follow the layout, on whichever key they are.
         {groupKey(24, "AD01", {XK_a, XK_A, XK_ae, XK_AE}), 'A'},
         {groupKey(38, "AC01", {XK_q, XK_Q, XK_at, XK_Greek_OMEGA}), 'Q'},
         {groupKey(52, "AB01", {XK_w, XK_W}), 'W'},
         {groupKey(47, "AC10", {XK_m, XK_M}), 'M'},
         // A letter place holding punctuation is that punctuation, not the US letter.
         {groupKey(58, "AB07", {XK_comma, XK_question}), VK_OEM_COMMA},
         // Main-row digits by place, though the digit is on the shifted level or absent.
         {groupKey(10, "AE01", {XK_ampersand, XK_1}), '1'},
         {groupKey(11, "AE02", {XK_eacute, XK_2, XK_asciitilde}), '2'},
         {groupKey(19, "AE10", {XK_agrave, XK_0}), '0'},
         {groupKey(9, "ESC\0", {XK_Escape}), VK_ESCAPE},
     }},
    {"ru",
     {
         // No Latin letters: the letter keys take their US places.
         {groupKey(38, "AC01", {XK_Cyrillic_ef, XK_Cyrillic_EF}), 'A'},
         {groupKey(40, "AC03", {XK_Cyrillic_ve, XK_Cyrillic_VE}), 'D'},
         {groupKey(25, "AD02", {XK_Cyrillic_tse, XK_Cyrillic_TSE}), 'W'},
         {groupKey(58, "AB07", {XK_Cyrillic_softsign, XK_Cyrillic_SOFTSIGN}), 'M'},
         // Not a US letter place: no code from a Cyrillic keysym.
         {groupKey(34, "AD11", {XK_Cyrillic_ha, XK_Cyrillic_HA}), 0},
         {groupKey(60, "AB10", {XK_period, XK_comma}), VK_OEM_PERIOD},
         {groupKey(17, "AE08", {XK_8, XK_asterisk}), '8'},
         {groupKey(87, "KP1\0", {XK_KP_End, XK_KP_1}), VK_NUMPAD1},
         {groupKey(113, "LEFT", {XK_Left}), VK_LEFT},
     }},
    {"gr",
     {
         // A US letter place holding punctuation still gives the letter.
         {groupKey(24, "AD01", {XK_semicolon, XK_colon, XK_periodcentered}), 'Q'},
         {groupKey(38, "AC01", {XK_Greek_alpha, XK_Greek_ALPHA}), 'A'},
         {groupKey(27, "AD04", {XK_Greek_rho, XK_Greek_RHO}), 'R'},
     }},
    {"ara",
     {
         {groupKey(10, "AE01", {XK_1, XK_exclam, XK_Arabic_1}), '1'},
         {groupKey(39, "AC02", {XK_Arabic_seen, XK_Arabic_kasratan}), 'S'},
         {groupKey(67, "FK01", {XK_F1}), VK_F1},
     }},
};

TEST(KeyTable, LayoutGroupsGiveLettersDigitsAndOtherKeysTheirCodes)
{
    for (const LayoutCase& layout : kLayouts) {
        std::vector<x11::GroupKey> keys;
        for (const GroupKeyCase& c : layout.keys) keys.push_back(c.key);
        const x11::KeyTable table = x11::keyTableForGroup(keys);
        for (const GroupKeyCase& c : layout.keys)
            EXPECT_EQ(table[c.key.keycode].virtualKey, c.virtualKey)
                << layout.layout << " " << std::string(c.key.name, sizeof c.key.name);
    }
}

TEST(KeyTable, KeysWithoutLevelsOrOutsideTheTableAreSkipped)
{
    const x11::KeyTable table = x11::keyTableForGroup({
        groupKey(24, "AD01", {}),
        groupKey(300, "AE01", {XK_1}),
        groupKey(10, "AE01", {}),
    });
    EXPECT_EQ(table[24].virtualKey, 'Q');
    EXPECT_EQ(table[10].virtualKey, '1');
    for (std::size_t code = 0; code < table.size(); ++code) {
        if (code != 24 && code != 10) {
            EXPECT_EQ(table[code].virtualKey, 0) << code;
        }
    }
}

}  // namespace
