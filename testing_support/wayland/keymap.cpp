/*
 * Compiles a named keyboard layout with xkbcommon and answers which key and modifiers type a
 * keysym in it. The constructor builds the context, the keymap and its text in turn, and stops at
 * the first failure. The lookups then find a null keymap_ and return nothing or 0. Key codes leave
 * this class as evdev codes, while xkbcommon is asked with XKB ones.
 */
#include "testing_support/wayland/keymap.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace testing_support::wayland {

namespace {

constexpr xkb_keycode_t kEvdevOffset = 8;

}  // namespace

// The context flag keeps environment variables from replacing the rules, model, layout or variant
// named here.
Keymap::Keymap(const std::string& layout, const std::string& variant)
    : layout_(layout), context_(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES))
{
    if (context_ == nullptr)
        return;
    xkb_rule_names names{};
    names.rules = "evdev";
    names.model = "pc105";
    names.layout = layout.c_str();
    names.variant = variant.c_str();
    keymap_ = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap_ == nullptr)
        return;
    if (char* text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1)) {
        text_ = text;
        std::free(text);
    }
}

Keymap::~Keymap()
{
    // Both unref calls accept null, so a half-built object needs no special case.
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

std::optional<Keymap::Stroke> Keymap::strokeFor(std::uint32_t keysym) const
{
    if (keymap_ == nullptr)
        return std::nullopt;
    std::optional<Stroke> best;
    xkb_level_index_t bestLevel = 0;
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap_);
    // Codes below the offset would wrap around in the unsigned subtraction below. A later key
    // replaces the best one only at a strictly lower level, so the lowest key code wins a tie.
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap_); code <= last && code >= kEvdevOffset; ++code) {
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_, code, 0);
        for (xkb_level_index_t level = 0; level < levels && (!best || level < bestLevel); ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap_, code, 0, level, &syms);
            if (count != 1 || syms[0] != keysym)
                continue;
            xkb_mod_mask_t masks[4] = {};
            if (xkb_keymap_key_get_mods_for_level(keymap_, code, 0, level, masks, 4) < 1)
                continue;
            // A level may be reachable by several modifier combinations; the first one reported is
            // used.
            best = Stroke{code - kEvdevOffset, masks[0]};
            bestLevel = level;
        }
    }
    return best;
}

std::optional<std::uint32_t> Keymap::keyNamed(const char* name) const
{
    if (keymap_ == nullptr)
        return std::nullopt;
    const xkb_keycode_t code = xkb_keymap_key_by_name(keymap_, name);
    if (code == XKB_KEYCODE_INVALID || code < kEvdevOffset)
        return std::nullopt;
    return code - kEvdevOffset;
}

std::uint32_t Keymap::modifierMask(const char* name) const
{
    if (keymap_ == nullptr)
        return 0;
    // The index is a bit position: index 2 gives mask 4.
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_, name);
    return index == XKB_MOD_INVALID ? 0 : 1u << index;
}

}  // namespace testing_support::wayland
