#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testing_support/geometry.h"
#include "testing_support/xtest_input.h"
#include "tests/support/wayland/keymap.h"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

namespace testing_support::wayland {

// Input from outside on a wlroots compositor, as if a person used a keyboard and mouse: a
// virtual keyboard (zwp_virtual_keyboard_v1) with a keymap compiled here, and a virtual
// pointer (zwlr_virtual_pointer_v1) moved to absolute positions in the compositor's output
// layout. Every call ends with a round trip, so the compositor has handled the event (and sent
// it on to the client it goes to) before the call returns.
//
// Clients see each virtual device appear when it is made and go when it is destroyed: make one
// WaylandInput before the program under test starts and keep it for the whole test.
// Keysyms and modifiers are X11's (xkbcommon's keysyms are the same numbers), buttons X11's
// numbers (kLeftButton...).
class WaylandInput {
public:
    // Connects to $WAYLAND_DISPLAY and makes both devices, the keyboard with `layout`.
    explicit WaylandInput(const std::string& layout = "us");
    ~WaylandInput();
    WaylandInput(const WaylandInput&) = delete;
    WaylandInput& operator=(const WaylandInput&) = delete;

    // False when the compositor lacks a seat or either protocol; `problem()` says what.
    bool available() const { return available_; }
    const std::string& problem() const { return problem_; }

    // Uploads another layout's keymap to the keyboard; false when xkbcommon has no such layout.
    bool setLayout(const std::string& layout);
    const std::string& layout() const { return keymap_ ? keymap_->layout() : problem_; }

    // Keys by keysym, at the shift level the current layout types it with (the level's
    // modifier keys are pressed around it as a person would). False when no key of the layout
    // types the keysym.
    bool keyPress(std::uint32_t keysym, unsigned modifiers = kNoModifier);
    bool keyRelease(std::uint32_t keysym, unsigned modifiers = kNoModifier);
    bool keyTap(std::uint32_t keysym, unsigned modifiers = kNoModifier);

    // A key by its place on the keyboard (XKB key name: "AC01", "AE01", "ESC"...), whatever the
    // layout makes it type, as a person at that keyboard presses it. False when there is no such
    // key.
    bool keyPressAt(const char* keyName);
    bool keyReleaseAt(const char* keyName);
    bool keyTapAt(const char* keyName);

    // Pointer position in the output layout's coordinates (the first output's top-left is 0,0).
    bool moveTo(int x, int y);
    bool buttonPress(unsigned button);
    bool buttonRelease(unsigned button);
    bool click(int x, int y, unsigned button = kLeftButton);
    // Press at (x0, y0), move to (x1, y1) in `steps` equal steps (at least one), release there.
    bool drag(int x0, int y0, int x1, int y1, unsigned button = kLeftButton, int steps = 10);

    // The box every output lies in, as the compositor placed them when this object was made.
    Rect layoutBox() const { return layout_; }

private:
    struct Level {
        std::uint32_t key;
        std::uint32_t modifiers;
    };
    std::vector<Level> modifierKeys(std::uint32_t levelModifiers, unsigned modifiers) const;
    // The modifier a modifier key (Shift_L...) sets; 0 for other keys.
    std::uint32_t modifierOf(std::uint32_t keysym) const;
    bool sendKey(std::uint32_t key, bool press);
    bool sendModifiers(std::uint32_t mask);
    bool sync();
    std::uint32_t now() const;

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void globalRemove(void* data, wl_registry* registry, std::uint32_t name);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboardManager_ = nullptr;
    zwlr_virtual_pointer_manager_v1* pointerManager_ = nullptr;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
    Rect layout_;
    std::unique_ptr<Keymap> keymap_;
    std::uint32_t held_ = 0;
    bool available_ = false;
    std::string problem_;
};

}  // namespace testing_support::wayland
