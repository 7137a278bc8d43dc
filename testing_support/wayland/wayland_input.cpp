/*
 * Plays a person's keyboard and mouse through the compositor's virtual keyboard and virtual
 * pointer, on a Wayland connection of its own. The constructor binds the globals, measures the
 * output layout, creates both devices and loads a keymap; until all that has worked available_ is
 * false and input methods return false. A keysym is turned by keymap_ into a key and the modifiers
 * to hold with it, and held_ keeps the modifier mask last sent, from which the next press or
 * release goes on. Input methods end in sync(), so the compositor has handled the requests when
 * they return.
 */
#include "testing_support/wayland/wayland_input.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "testing_support/drag.h"
#include "testing_support/wayland/sway_tree.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace testing_support::wayland {

namespace {

// 0 stands for a button without a code; the callers refuse it.
std::uint32_t evdevButton(unsigned button)
{
    switch (button) {
        case kLeftButton:
            return BTN_LEFT;
        case kMiddleButton:
            return BTN_MIDDLE;
        case kRightButton:
            return BTN_RIGHT;
        default:
            return 0;
    }
}

// The modifier keys a person holds for a modifier, and the caller's flag for it.
struct ModifierKey {
    const char* name;
    unsigned flag;
    std::uint32_t keysym;
};
// Keys go down in this order and up in the reverse. The flag 0 of Mod5 means that no caller can
// ask for it: it is held only when the keysym's shift level needs it.
const ModifierKey kModifierKeys[] = {
    {XKB_MOD_NAME_SHIFT, kShift, XKB_KEY_Shift_L},
    {XKB_MOD_NAME_CTRL, kControl, XKB_KEY_Control_L},
    {XKB_MOD_NAME_ALT, kAlt, XKB_KEY_Alt_L},
    {"Mod5", 0, XKB_KEY_ISO_Level3_Shift},
};

// The keymap in a memory file, as the protocol passes it.
int keymapFile(const std::string& text)
{
    const int fd = memfd_create("lumora-test-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    const char* data = text.c_str();
    // The terminating NUL is part of the file, and setLayout counts it in the size it announces.
    std::size_t left = text.size() + 1;
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        // write may take only part of the text, so the loop goes on from where it stopped.
        if (written <= 0) {
            close(fd);
            return -1;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return fd;
}

}  // namespace

// Runs once for each global the compositor announces, during the constructor's round trip. Of
// several seats the first is kept.
void WaylandInput::global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                          std::uint32_t)
{
    auto* self = static_cast<WaylandInput*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seat_ == nullptr) {
        self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        self->keyboardManager_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        self->pointerManager_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

// libwayland needs a handler for each event of the listener, even one with nothing to do.
void WaylandInput::globalRemove(void*, wl_registry*, std::uint32_t) {}

WaylandInput::WaylandInput(const std::string& layout)
{
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) {
        problem_ = "cannot connect to the Wayland display";
        return;
    }
    static const wl_registry_listener listener = {&WaylandInput::global, &WaylandInput::globalRemove};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
    // The compositor announces its globals before it answers the round trip, so the three members
    // below are filled in by now if they ever will be.
    wl_display_roundtrip(display_);
    if (seat_ == nullptr || keyboardManager_ == nullptr || pointerManager_ == nullptr) {
        problem_ = "the compositor offers no seat, virtual keyboard or virtual pointer";
        return;
    }
    // wl_output tells no output's place in the layout (sway gives every one 0,0 there).
    const std::vector<SwayOutput> outputs = swayOutputs();
    if (outputs.empty()) {
        problem_ = "swaymsg lists no output";
        return;
    }
    // Starts from a real output, not an empty rect at 0,0, which would stretch a layout that lies
    // elsewhere.
    layout_ = outputs.front().area;
    for (const SwayOutput& output : outputs) {
        // Both far edges are taken before x and y change, as they depend on them. With 1920x1080
        // at 0,0 and 1280x720 at -1280,0, right stays 1920, x becomes -1280 and the width 3200.
        const int right = std::max(layout_.right(), output.area.right());
        const int bottom = std::max(layout_.bottom(), output.area.bottom());
        layout_.x = std::min(layout_.x, output.area.x);
        layout_.y = std::min(layout_.y, output.area.y);
        layout_.width = right - layout_.x;
        layout_.height = bottom - layout_.y;
    }
    keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboardManager_, seat_);
    pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointerManager_, seat_);
    // setLayout refuses to work while this is false, so it is set first and taken back on failure.
    available_ = true;
    if (!setLayout(layout)) {
        available_ = false;
        problem_ = "no keyboard layout " + layout;
    }
}

WaylandInput::~WaylandInput()
{
    if (display_ == nullptr)
        return;
    if (keyboard_ != nullptr)
        zwp_virtual_keyboard_v1_destroy(keyboard_);
    if (pointer_ != nullptr)
        zwlr_virtual_pointer_v1_destroy(pointer_);
    if (pointerManager_ != nullptr)
        zwlr_virtual_pointer_manager_v1_destroy(pointerManager_);
    // Frees only the client's side of the manager; no request is sent.
    if (keyboardManager_ != nullptr)
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(keyboardManager_));
    if (seat_ != nullptr)
        wl_seat_destroy(seat_);
    wl_registry_destroy(registry_);
    // Has the compositor handle the destroy requests before the connection closes.
    wl_display_roundtrip(display_);
    wl_display_disconnect(display_);
}

bool WaylandInput::setLayout(const std::string& layout)
{
    if (!available_)
        return false;
    // Replaces keymap_ only once the new one is compiled and in its file, so a failure leaves the
    // old layout in use.
    auto keymap = std::make_unique<Keymap>(layout);
    if (!keymap->ok())
        return false;
    const int fd = keymapFile(keymap->text());
    if (fd < 0)
        return false;
    zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<std::uint32_t>(keymap->text().size() + 1));
    // libwayland duplicates the descriptor when it queues the request, so this one can be closed
    // at once.
    close(fd);
    keymap_ = std::move(keymap);
    // The old mask's bits were numbered by the old keymap.
    held_ = 0;
    return sync();
}

std::uint32_t WaylandInput::now() const
{
    using namespace std::chrono;
    // Cut to the protocol's 32 bits, the count wraps after about 49 days.
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool WaylandInput::sync()
{
    return wl_display_roundtrip(display_) >= 0;
}

// Sends the whole mask of held modifiers, not a change to it; the zeros are the latched and locked
// modifiers and the layout group.
bool WaylandInput::sendModifiers(std::uint32_t mask)
{
    held_ = mask;
    zwp_virtual_keyboard_v1_modifiers(keyboard_, mask, 0, 0, 0);
    return true;
}

bool WaylandInput::sendKey(std::uint32_t key, bool press)
{
    zwp_virtual_keyboard_v1_key(keyboard_, now(), key,
                                press ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    return true;
}

// The modifier keys a person holds for the caller's modifiers and the keysym's shift level,
// each with the modifier it sets; a modifier no known key sets is set without a key.
std::vector<WaylandInput::Level> WaylandInput::modifierKeys(std::uint32_t levelModifiers,
                                                            unsigned modifiers) const
{
    std::vector<Level> keys;
    std::uint32_t covered = 0;
    for (const ModifierKey& known : kModifierKeys) {
        const std::uint32_t mask = keymap_->modifierMask(known.name);
        // Skips a modifier the keymap lacks, and one that neither the shift level nor the caller
        // wants.
        if (mask == 0 || ((levelModifiers & mask) == 0 && (modifiers & known.flag) == 0))
            continue;
        if (const auto stroke = keymap_->strokeFor(known.keysym)) {
            keys.push_back({stroke->key, mask});
            covered |= mask;
        }
    }
    // Key 0 marks an entry that only sets its modifiers; keyPress and keyRelease send no key for
    // it.
    if ((levelModifiers & ~covered) != 0)
        keys.push_back({0, levelModifiers & ~covered});
    return keys;
}

// 0 for an ordinary key, and also for a modifier key not in the table, such as the right Shift.
std::uint32_t WaylandInput::modifierOf(std::uint32_t keysym) const
{
    for (const ModifierKey& known : kModifierKeys)
        if (known.keysym == keysym)
            return keymap_->modifierMask(known.name);
    return 0;
}

bool WaylandInput::keyPress(std::uint32_t keysym, unsigned modifiers)
{
    if (!available_)
        return false;
    const auto stroke = keymap_->strokeFor(keysym);
    if (!stroke)
        return false;
    // Builds on what is already held, so a modifier pressed earlier stays down. From nothing held,
    // with Shift's mask 1 and Control's 4, typing 'A' with kControl sends the masks 1 and 5, then
    // the key.
    std::uint32_t mask = held_;
    for (const Level& level : modifierKeys(stroke->modifiers, modifiers)) {
        if (level.key != 0)
            sendKey(level.key, true);
        mask |= level.modifiers;
        sendModifiers(mask);
    }
    sendKey(stroke->key, true);
    // A modifier key pressed on its own holds its modifier until its release.
    if (const std::uint32_t own = modifierOf(keysym))
        sendModifiers(held_ | own);
    return sync();
}

// Undoes keyPress backwards: first the key, then its modifiers from last to first. Pass the same
// modifiers as to the press, or the keys held for the others stay down.
bool WaylandInput::keyRelease(std::uint32_t keysym, unsigned modifiers)
{
    if (!available_)
        return false;
    const auto stroke = keymap_->strokeFor(keysym);
    if (!stroke)
        return false;
    sendKey(stroke->key, false);
    if (const std::uint32_t own = modifierOf(keysym))
        sendModifiers(held_ & ~own);
    std::uint32_t mask = held_;
    auto keys = modifierKeys(stroke->modifiers, modifiers);
    std::reverse(keys.begin(), keys.end());
    for (const Level& level : keys) {
        if (level.key != 0)
            sendKey(level.key, false);
        mask &= ~level.modifiers;
        sendModifiers(mask);
    }
    return sync();
}

bool WaylandInput::keyTap(std::uint32_t keysym, unsigned modifiers)
{
    return keyPress(keysym, modifiers) && keyRelease(keysym, modifiers);
}

// Presses the key at a place whatever it types in the layout. It sends no modifiers and leaves
// held_ alone.
bool WaylandInput::keyPressAt(const char* keyName)
{
    // keymap_ may be null while the input is unavailable, so available_ is asked first.
    const auto key = available_ ? keymap_->keyNamed(keyName) : std::nullopt;
    return key && sendKey(*key, true) && sync();
}

bool WaylandInput::keyReleaseAt(const char* keyName)
{
    const auto key = available_ ? keymap_->keyNamed(keyName) : std::nullopt;
    return key && sendKey(*key, false) && sync();
}

bool WaylandInput::keyTapAt(const char* keyName)
{
    return keyPressAt(keyName) && keyReleaseAt(keyName);
}

bool WaylandInput::moveTo(int x, int y)
{
    if (!available_)
        return false;
    const Rect box = layout_;
    if (box.empty() || !box.contains(x, y))
        return false;
    // Aimed at the middle of the pixel: the compositor scales x / x_extent to the layout in
    // floating point, and a pixel's left edge could round to the pixel before.
    const auto scaled = [](int offset) { return static_cast<std::uint32_t>(2 * offset + 1); };
    zwlr_virtual_pointer_v1_motion_absolute(pointer_, now(), scaled(x - box.x), scaled(y - box.y),
                                            static_cast<std::uint32_t>(2 * box.width),
                                            static_cast<std::uint32_t>(2 * box.height));
    // Closes the group of pointer events, which belong together up to this request.
    zwlr_virtual_pointer_v1_frame(pointer_);
    return sync();
}

bool WaylandInput::buttonPress(unsigned button)
{
    const std::uint32_t code = evdevButton(button);
    if (!available_ || code == 0)
        return false;
    zwlr_virtual_pointer_v1_button(pointer_, now(), code, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    return sync();
}

bool WaylandInput::buttonRelease(unsigned button)
{
    const std::uint32_t code = evdevButton(button);
    if (!available_ || code == 0)
        return false;
    zwlr_virtual_pointer_v1_button(pointer_, now(), code, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    return sync();
}

bool WaylandInput::click(int x, int y, unsigned button)
{
    // Stops at the first failure, so a point outside the layout gets no press.
    return moveTo(x, y) && buttonPress(button) && buttonRelease(button);
}

bool WaylandInput::drag(int x0, int y0, int x1, int y1, unsigned button, int steps)
{
    return dragWith(*this, x0, y0, x1, y1, button, steps);
}

}  // namespace testing_support::wayland
