#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct xkb_context;
struct xkb_keymap;

namespace testing_support::wayland {

// A keyboard layout compiled by xkbcommon from its name ("us", "fr", "ru", ...), as a person's
// keyboard would have it, and the keys that type a keysym in it.
class Keymap {
public:
    // Empty (ok() false) when xkbcommon knows no such layout.
    explicit Keymap(const std::string& layout, const std::string& variant = "");
    ~Keymap();
    Keymap(const Keymap&) = delete;
    Keymap& operator=(const Keymap&) = delete;

    bool ok() const { return keymap_ != nullptr; }
    const std::string& layout() const { return layout_; }
    // The keymap in the text format a compositor takes (XKB_KEYMAP_FORMAT_TEXT_V1).
    const std::string& text() const { return text_; }

    struct Stroke {
        // Evdev key code (the XKB key code less 8).
        std::uint32_t key = 0;
        // Modifiers that select the keysym's shift level (e.g. Shift for '1' on "fr").
        std::uint32_t modifiers = 0;
    };
    // The key typing `keysym` at the lowest shift level of the first layout group.
    std::optional<Stroke> strokeFor(std::uint32_t keysym) const;
    // The evdev code of the key at a place on the keyboard, by its XKB name ("AC01" is where a US
    // keyboard has A); nullopt when the keymap has no such key.
    std::optional<std::uint32_t> keyNamed(const char* name) const;
    // The mask of a named modifier (XKB_MOD_NAME_SHIFT, ...); 0 when the keymap lacks it.
    std::uint32_t modifierMask(const char* name) const;

private:
    std::string layout_;
    std::string text_;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
};

}  // namespace testing_support::wayland
