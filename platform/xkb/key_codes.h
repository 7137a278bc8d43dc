// Keys to virtual-key codes, the same rule for every backend that reads an XKB
// keyboard description (X11's XKB, Wayland's xkbcommon keymaps). A key gives the
// same code whatever Shift, Caps Lock or NumLock say: letters 'A'..'Z', main-row
// digits '0'..'9', keypad digits VK_NUMPAD0..9; letters as the active layout
// group names them where it has Latin letters, else by their place on a US
// keyboard; the main-row digit keys by their place on every layout.
// Keysyms are numbered as X11 and xkbcommon both number them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform::xkb {

using Keysym = unsigned long;
constexpr Keysym kNoKeysym = 0;
constexpr int kKeyNameLength = 4;

struct KeyInfo {
    std::uint8_t virtualKey = 0;
    bool extended = false;  // the extended bit of the key messages
};
// The code of a key by its unshifted and shifted keysyms (0 for none).
KeyInfo keyInfoForKeysyms(Keysym unshifted, Keysym shifted);

// One key of one layout group: its keycode, its XKB name (AE01, AC01, ...; not
// NUL-terminated) and its keysyms by shift level.
struct GroupKey {
    unsigned keycode = 0;
    char name[kKeyNameLength] = {};
    std::vector<Keysym> levels;
};
using KeyTable = std::array<KeyInfo, 256>;
// The codes of a layout group's keys: main-row digits by place, letters as the
// group names them when it has Latin letters and by their US place when it has
// none, every other key by its keysyms. Keycodes past the table are left out.
KeyTable keyTableForGroup(const std::vector<GroupKey>& keys);

}  // namespace platform::xkb
