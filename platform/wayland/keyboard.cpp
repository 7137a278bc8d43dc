// The compositor's keymap through xkbcommon: the virtual keys by the rule of
// platform/xkb/key_codes.h, one table per layout, the characters and the
// modifier state. A keymap is compiled once per burst of them: a compositor
// whose layout is switched many times a second sends a keymap each time, and
// compiling each one as it came would leave the program's input far behind.
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/wayland/wayland_platform.h"
#include "platform/wayland/wayland_state.h"
#include "platform/xkb/key_codes.h"

namespace platform::wayland {
namespace {

// The XKB key names of the keymap's keys and their keysyms by level, layout by layout.
void buildTables()
{
    // Builds one table per layout of the keymap in force, indexed later by XKB keycode. It reads
    // state().keymap, so the keymap must be set first, and the old tables go since they describe
    // the keymap before.
    xkb_keymap* keymap = state().keymap;
    std::vector<xkb::KeyTable>& tables = state().layoutTables;
    tables.clear();
    // At least one table is made even for a keymap that names no layouts, so lookUpKey has a front
    // table to fall back on.
    const xkb_layout_index_t layouts = std::max<xkb_layout_index_t>(xkb_keymap_num_layouts(keymap), 1);
    const xkb_keycode_t first = xkb_keymap_min_keycode(keymap);
    // The tables are looked up with codes below 256 only, so higher keycodes are left out here.
    const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(keymap), 255);
    std::vector<xkb::GroupKey> keys;
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
        keys.clear();
        for (xkb_keycode_t code = first; code <= last; ++code) {
            const char* name = xkb_keymap_key_get_name(keymap, code);
            if (name == nullptr)
                continue;
            xkb::GroupKey key;
            key.keycode = code;
            std::copy_n(name,
                        std::min<std::size_t>(std::char_traits<char>::length(name), xkb::kKeyNameLength),
                        key.name);
            const xkb_layout_index_t count = xkb_keymap_num_layouts_for_key(keymap, code);
            // With three layouts in the keymap, a key that has two uses 0, 1 and then 2 % 2 = 0. A
            // key without any layout keeps its name and gets no levels.
            if (count > 0) {
                // Keys with fewer layouts wrap, as XKB's default says.
                const xkb_layout_index_t used = layout % count;
                const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, code, used);
                for (xkb_level_index_t level = 0; level < levels; ++level) {
                    const xkb_keysym_t* syms = nullptr;
                    const int n = xkb_keymap_key_get_syms_by_level(keymap, code, used, level, &syms);
                    // A level without a keysym still takes its place in the list, so that the
                    // index stays the level number. Where a level has several keysyms, the first
                    // stands for it.
                    key.levels.push_back(n > 0 ? syms[0] : xkb::kNoKeysym);
                }
            }
            keys.push_back(std::move(key));
        }
        tables.push_back(xkb::keyTableForGroup(keys));
    }
}

bool modifierActive(const char* name)
{
    // A keymap still waiting is compiled first, or the answer would come from the modifiers of the
    // keymap before it.
    applyArrivedKeymap();
    xkb_state* keyState = state().xkbState;
    // Effective means held, latched or locked. The call gives -1 for a modifier the keymap does
    // not know, hence the test for more than 0.
    return keyState != nullptr && xkb_state_mod_name_is_active(keyState, name, XKB_STATE_MODS_EFFECTIVE) > 0;
}

}  // namespace

// Returns a keymap the caller must unref, or null on failure. The descriptor stays the caller's to
// close. The xkb context is made on first use and kept in the state for later calls, the message
// box's among them.
xkb_keymap* compileKeymap(int fd, std::uint32_t size)
{
    if (size == 0)
        return nullptr;
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text == MAP_FAILED)
        return nullptr;
    xkb_context*& context = state().xkbContext;
    if (context == nullptr)
        context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    // The text normally ends in a zero byte that size counts; strnlen stops there, or at size if
    // there is none, so the read stays inside the mapping.
    xkb_keymap* keymap = context != nullptr ? xkb_keymap_new_from_buffer(
                                                  context, static_cast<const char*>(text),
                                                  strnlen(static_cast<const char*>(text), size),
                                                  XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
                                            : nullptr;
    munmap(text, size);
    return keymap;
}

// Takes over the descriptor and only stores it. One that was still waiting is closed uncompiled,
// and the modifiers stored with it are dropped, as their masks belong to that keymap.
void keymapArrived(int fd, std::uint32_t size)
{
    ArrivedKeymap& arrived = state().arrivedKeymap;
    if (arrived.fd >= 0)
        close(arrived.fd);
    arrived = ArrivedKeymap{};
    arrived.fd = fd;
    arrived.size = size;
}

void applyArrivedKeymap()
{
    State& s = state();
    if (s.arrivedKeymap.fd < 0)
        return;
    // The waiting slot is emptied before anything else: freeKeymap below would otherwise close
    // this descriptor a second time, and updateModifiers would store the masks again instead of
    // applying them.
    const ArrivedKeymap arrived = s.arrivedKeymap;
    s.arrivedKeymap = ArrivedKeymap{};
    xkb_keymap* keymap = compileKeymap(arrived.fd, arrived.size);
    close(arrived.fd);
    xkb_state* keyState = keymap != nullptr ? xkb_state_new(keymap) : nullptr;
    if (keyState == nullptr) {
        // An unreadable keymap leaves the one before in force.
        if (keymap != nullptr)
            xkb_keymap_unref(keymap);
        return;
    }
    // The old keymap is freed only now that both the new keymap and its state exist.
    freeKeymap();
    s.keymap = keymap;
    s.xkbState = keyState;
    buildTables();
    if (arrived.modifiers)
        updateModifiers(arrived.depressed, arrived.latched, arrived.locked, arrived.group);
}

void freeKeymap()
{
    State& s = state();
    if (s.arrivedKeymap.fd >= 0)
        close(s.arrivedKeymap.fd);
    s.arrivedKeymap = ArrivedKeymap{};
    if (s.xkbState != nullptr)
        xkb_state_unref(s.xkbState);
    if (s.keymap != nullptr)
        xkb_keymap_unref(s.keymap);
    s.xkbState = nullptr;
    s.keymap = nullptr;
    s.layoutTables.clear();
}

void freeKeymapContext()
{
    if (state().xkbContext != nullptr)
        xkb_context_unref(state().xkbContext);
    state().xkbContext = nullptr;
}

KeyLookup lookUpKey(std::uint32_t key, bool pressed)
{
    applyArrivedKeymap();
    const State& s = state();
    KeyLookup lookup;
    if (s.xkbState == nullptr)
        return lookup;
    // Wayland sends evdev codes; XKB numbers them 8 higher, as X servers do.
    const xkb_keycode_t code = key + 8;
    // For a key without layouts this gives XKB_LAYOUT_INVALID, larger than any table index, so the
    // lookup falls to the first layout's table.
    const xkb_layout_index_t layout = xkb_state_key_get_layout(s.xkbState, code);
    if (code < 256 && layout < s.layoutTables.size()) {
        const xkb::KeyInfo info = s.layoutTables[layout][code];
        lookup.virtualKey = info.virtualKey;
        lookup.extended = info.extended;
    } else if (code < 256 && !s.layoutTables.empty()) {
        lookup.virtualKey = s.layoutTables.front()[code].virtualKey;
        lookup.extended = s.layoutTables.front()[code].extended;
    }
    lookup.repeats = xkb_keymap_key_repeats(s.keymap, code) != 0;
    if (pressed) {
        // As an X server's Latin-1 lookup: characters past U+00FF make no character message.
        const std::uint32_t character = xkb_state_key_get_utf32(s.xkbState, code);
        // An é (U+00E9) passes, a € (U+20AC) becomes 0.
        lookup.character = character <= 0xFF ? character : 0;
    }
    return lookup;
}

void updateModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                     std::uint32_t group)
{
    ArrivedKeymap& arrived = state().arrivedKeymap;
    // These masks are numbered by the newest keymap, so while it waits they are kept with it, the
    // last call winning, and applyArrivedKeymap puts them in force.
    if (arrived.fd >= 0) {
        arrived.modifiers = true;
        arrived.depressed = depressed;
        arrived.latched = latched;
        arrived.locked = locked;
        arrived.group = group;
        return;
    }
    if (state().xkbState != nullptr)
        xkb_state_update_mask(state().xkbState, depressed, latched, locked, 0, 0, group);
}

bool shiftDown()
{
    return modifierActive(XKB_MOD_NAME_SHIFT);
}

bool controlDown()
{
    return modifierActive(XKB_MOD_NAME_CTRL);
}

bool altDown()
{
    return modifierActive(XKB_MOD_NAME_ALT);
}

}  // namespace platform::wayland
