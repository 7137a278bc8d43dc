// A plain Wayland window drawn from shared memory, with the seat's input it receives written
// down: what the Wayland test support is tried on, before and apart from the backend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testing_support/image.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_surface;
struct wl_keyboard;
struct wl_pointer;
struct wl_buffer;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace wayland_probe {

struct KeyEvent {
    std::uint32_t key = 0;  // evdev code
    bool pressed = false;
    std::string text;  // what the key types with the modifiers then held, in UTF-8
};

class ProbeWindow {
public:
    ProbeWindow(const std::string& title, int width, int height, testing_support::Rgb color);
    ~ProbeWindow();
    ProbeWindow(const ProbeWindow&) = delete;
    ProbeWindow& operator=(const ProbeWindow&) = delete;

    // True once the window is configured and its picture committed.
    bool shown() const { return shown_; }
    // Handles every event that has arrived.
    bool dispatch();

    const std::vector<KeyEvent>& keys() const { return keys_; }
    // Pointer events in arrival order: "enter x y", "motion x y", "press b", "release b",
    // "leave" (surface coordinates, whole pixels; b the evdev button code).
    const std::vector<std::string>& pointer() const { return pointer_; }
    void clearInput()
    {
        keys_.clear();
        pointer_.clear();
    }

private:
    void draw();

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    xdg_wm_base* shell_ = nullptr;
    wl_surface* surface_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointerDevice_ = nullptr;
    wl_buffer* buffer_ = nullptr;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    int width_;
    int height_;
    testing_support::Rgb color_;
    bool shown_ = false;
    std::vector<KeyEvent> keys_;
    std::vector<std::string> pointer_;

    friend struct ProbeListeners;
};

}  // namespace wayland_probe
