// Keycodes to virtual-key codes by the rule of platform/xkb/key_codes.h. With
// XKB the table comes from the keyboard description, one table per layout
// group, and follows the server's keyboard. Without XKB it comes from the core
// mapping's unshifted keysyms.
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "platform/x11/x11_platform.h"
#include "platform/x11/x11_state.h"

namespace platform::x11 {
namespace {

// The group a key uses while `group` is active: keys with fewer groups wrap,
// clamp or redirect as their description says.
int effectiveGroup(XkbDescPtr desc, int keycode, int group)
{
    // The key must have at least one group: with a count of 0 clamping would give -1 and wrapping
    // would divide by zero. buildFromXkb checks this before it calls.
    const int count = XkbKeyNumGroups(desc, keycode);
    if (group < count)
        return group;
    const unsigned info = XkbKeyGroupInfo(desc, keycode);
    switch (XkbOutOfRangeGroupInfo(info)) {
        // For a key with 2 groups while group 3 is active, clamping gives 1, wrapping gives 3 % 2
        // = 1, and redirecting gives the group the key names, or 0 if the key lacks that one too.
        case XkbClampIntoRange:
            return count - 1;
        case XkbRedirectIntoRange: {
            const int target = XkbOutOfRangeGroupNumber(info);
            return target < count ? target : 0;
        }
        default:
            return group % count;
    }
}

bool buildFromXkb(DisplayState& state)
{
    // The map brings key types and keysyms but no key names, which are fetched into the same
    // description next. Failure of either returns false before any table is touched, and
    // rebuildKeyTable then uses the core mapping.
    XkbDescPtr desc = XkbGetMap(state.display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (desc == nullptr)
        return false;
    const bool named = XkbGetNames(state.display, XkbKeyNamesMask, desc) == Success &&
                       desc->names != nullptr && desc->names->keys != nullptr;
    if (!named) {
        XkbFreeKeyboard(desc, 0, True);
        return false;
    }
    std::vector<GroupKey> keys;
    // Tables for all the groups are built at once, so a later layout switch only changes
    // activeGroup and needs no rebuild.
    for (int group = 0; group < XkbNumKbdGroups; ++group) {
        keys.clear();
        for (int code = desc->min_key_code; code <= desc->max_key_code; ++code) {
            GroupKey k;
            k.keycode = static_cast<unsigned>(code);
            // The name is copied as a whole fixed-length array, since an XKB key name need not end
            // in a NUL.
            std::copy(std::begin(desc->names->keys[code].name), std::end(desc->names->keys[code].name),
                      std::begin(k.name));
            // A key without groups is still added, with its name and no levels.
            if (XkbKeyNumGroups(desc, code) > 0) {
                const int g = effectiveGroup(desc, code, group);
                const int width = XkbKeyGroupWidth(desc, code, g);
                for (int level = 0; level < width; ++level)
                    k.levels.push_back(XkbKeySymEntry(desc, code, level, g));
            }
            keys.push_back(std::move(k));
        }
        x11::state().groupTables[static_cast<std::size_t>(group)] = keyTableForGroup(keys);
    }
    XkbFreeKeyboard(desc, 0, True);
    // Reads the group active now; later switches arrive as XkbStateNotify in keyboardEvent. If the
    // query fails, the former group stays.
    XkbStateRec keyboardState{};
    if (XkbGetState(state.display, XkbUseCoreKbd, &keyboardState) == Success)
        x11::state().activeGroup = keyboardState.group;
    return true;
}

void buildFromCoreMapping(DisplayState& state)
{
    std::array<KeyTable, XkbNumKbdGroups>& tables = x11::state().groupTables;
    // Cleared first, so the early returns below leave empty tables rather than those of an earlier
    // keyboard.
    tables.fill(KeyTable{});
    x11::state().activeGroup = 0;
    KeyTable& table = tables[0];
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(state.display, &minCode, &maxCode);
    // The codes index the table and are cast to the one-byte KeyCode, so they are held within 0 to
    // 255.
    if (minCode < 0)
        minCode = 0;
    if (maxCode > 255)
        maxCode = 255;
    if (maxCode < minCode)
        return;
    int perCode = 0;
    KeySym* syms =
        XGetKeyboardMapping(state.display, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    if (syms == nullptr)
        return;
    for (int code = minCode; code <= maxCode; ++code) {
        // The keysyms lie row after row, perCode to a key, starting at minCode. With minCode 8 and
        // perCode 7, code 10 starts at entry 14. The first two columns are unshifted and shifted,
        // and a narrower row yields NoSymbol.
        const KeySym* row = syms + static_cast<std::ptrdiff_t>(code - minCode) * perCode;
        const KeySym unshifted = perCode > 0 ? row[0] : NoSymbol;
        const KeySym shifted = perCode > 1 ? row[1] : NoSymbol;
        table[static_cast<std::size_t>(code)] = keyInfoForKeysyms(unshifted, shifted);
    }
    XFree(syms);
    // The core mapping knows no groups: every group reads the same table.
    std::fill(tables.begin() + 1, tables.end(), table);
}

void rebuildKeyTable(DisplayState& state)
{
    if (!state.hasXkb || !buildFromXkb(state))
        buildFromCoreMapping(state);
}

}  // namespace

void buildKeyTable(DisplayState& state)
{
    // The events are selected before the tables are read, so a change made in between is still
    // announced and leads to a rebuild. State events are limited to the group, as pressing Shift
    // alone does not alter the tables.
    if (state.hasXkb) {
        constexpr unsigned long kMapChanges = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
        XkbSelectEvents(state.display, XkbUseCoreKbd, kMapChanges, kMapChanges);
        XkbSelectEventDetails(state.display, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask,
                              XkbGroupStateMask);
    }
    rebuildKeyTable(state);
}

void keyboardEvent(DisplayState& state, XEvent& event)
{
    // A rebuild asks the server for the whole keyboard; a burst of changes (a layout switcher,
    // another client remapping keys) costs one, made before the next key or after the burst.
    if (event.type == MappingNotify) {
        // A pointer mapping change concerns buttons, so it leaves the key tables valid.
        if (event.xmapping.request != MappingPointer) {
            noteMappingChange(event.xmapping);
            x11::state().keyTableStale = true;
        }
        return;
    }
    // XKB events share one event type, and xkb_type tells them apart.
    if (!state.hasXkb || event.type != state.xkbEventBase)
        return;
    auto& xkb = reinterpret_cast<XkbEvent&>(event);
    switch (xkb.any.xkb_type) {
        case XkbMapNotify:
            noteXkbMapChange(xkb.map);
            x11::state().keyTableStale = true;
            break;
        case XkbNewKeyboardNotify:
            x11::state().keyTableStale = true;
            break;
        case XkbStateNotify:
            // The range is checked because keyInfoForKeycode indexes groupTables with this value
            // unchecked. The switch takes effect at once, without marking the tables stale.
            if ((xkb.state.changed & XkbGroupStateMask) != 0 && xkb.state.group >= 0 &&
                xkb.state.group < XkbNumKbdGroups)
                x11::state().activeGroup = xkb.state.group;
            break;
        default:
            break;
    }
}

void refreshKeyTable(DisplayState& state)
{
    // Cheap when nothing changed, so it can run before every key as well as after the queue is
    // drained.
    if (!x11::state().keyTableStale)
        return;
    x11::state().keyTableStale = false;
    // Xlib's copy and our tables are both renewed before a key is translated, so its virtual key
    // and the text from XLookupString come from the same keyboard.
    refreshXlibKeyboard();
    rebuildKeyTable(state);
}

KeyInfo keyInfoForKeycode(unsigned keycode)
{
    const State& s = state();
    const KeyTable& table = s.groupTables[static_cast<std::size_t>(s.activeGroup)];
    // A keycode beyond the table gives a default KeyInfo instead of reading past the end.
    if (keycode >= table.size())
        return KeyInfo{};
    return table[keycode];
}

}  // namespace platform::x11
