/*
 * Opens a Wayland window of one colour and records the keyboard and pointer input that reaches it.
 * The constructor connects, collects the globals in one roundtrip and creates the surface; the
 * first configure event then makes draw attach the picture. Callbacks run inside
 * wl_display_roundtrip, so after construction the owner has to call dispatch for input to be
 * recorded. They find the window through their data pointer and append to its keys_ and pointer_.
 */
#include "tests/testing_support/wayland/probe_window.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>

#include "xdg-shell-client-protocol.h"

namespace wayland_probe {

// The Wayland callbacks. data is the ProbeWindow that was given to the add_listener calls, so the
// window must keep its address while it is connected.
struct ProbeListeners {
    static ProbeWindow* self(void* data) { return static_cast<ProbeWindow*>(data); }

    // Can arrive again when the layout changes. The old keymap is replaced only after the new one
    // has compiled, so a bad one leaves the previous in use.
    static void keymap(void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size)
    {
        ProbeWindow* w = self(data);
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
            void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (text != MAP_FAILED) {
                xkb_keymap* keymap =
                    xkb_keymap_new_from_string(w->xkb_, static_cast<const char*>(text),
                                               XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
                // The compiled keymap does not refer to the text, so the mapping can go.
                munmap(text, size);
                if (keymap != nullptr) {
                    // Unreferencing null is allowed, which covers the first keymap. The new state
                    // starts without modifiers until the next modifiers event.
                    xkb_state_unref(w->state_);
                    xkb_keymap_unref(w->keymap_);
                    w->keymap_ = keymap;
                    w->state_ = xkb_state_new(keymap);
                }
            }
        }
        // The client owns the descriptor it receives, so it is closed even when the format is not
        // understood.
        close(fd);
    }
    static void key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                    std::uint32_t state)
    {
        ProbeWindow* w = self(data);
        KeyEvent event;
        event.key = key;
        event.pressed = state == WL_KEYBOARD_KEY_STATE_PRESSED;
        // Without a keymap the key is still recorded, just with no text.
        if (w->state_ != nullptr) {
            char text[16] = {};
            // XKB keycodes are the evdev codes plus 8, so KEY_A, 30, is looked up as 38. event.key
            // keeps the evdev number.
            xkb_state_key_get_utf8(w->state_, key + 8, text, sizeof text);
            event.text = text;
        }
        w->keys_.push_back(event);
    }
    // The compositor tracks the modifiers and sends them here, so key does not update the state
    // itself. Without this, Shift+a would be recorded as "a".
    static void modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group)
    {
        ProbeWindow* w = self(data);
        if (w->state_ != nullptr)
            xkb_state_update_mask(w->state_, depressed, latched, locked, 0, 0, group);
    }

    static void record(void* data, std::string what) { self(data)->pointer_.push_back(std::move(what)); }
    static std::string at(wl_fixed_t x, wl_fixed_t y)
    {
        // wl_fixed_t counts in 1/256 and the conversion drops the fraction: 12.75 is recorded as
        // 12.
        return std::to_string(wl_fixed_to_int(x)) + " " + std::to_string(wl_fixed_to_int(y));
    }

    // Sent again whenever the seat gains or loses a device. The null checks keep a repeated event
    // from creating a second object and let a returning device be picked up anew.
    static void capabilities(void* data, wl_seat* seat, std::uint32_t caps)
    {
        // Static because libwayland keeps the pointer and does not copy the struct. The entries
        // must stay in protocol order.
        static const wl_keyboard_listener keyboardListener = {
            keymap,
            [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
            [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
            key,
            modifiers,
            [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
        };
        static const wl_pointer_listener pointerListener = {
            [](void* d, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t x, wl_fixed_t y) {
                record(d, "enter " + at(x, y));
            },
            [](void* d, wl_pointer*, std::uint32_t, wl_surface*) { record(d, "leave"); },
            [](void* d, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
                record(d, "motion " + at(x, y));
            },
            [](void* d, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
               std::uint32_t state) {
                // The button is an evdev code, so the left one is recorded as "press 272".
                record(d, (state == WL_POINTER_BUTTON_STATE_PRESSED ? "press " : "release ") +
                              std::to_string(button));
            },
            [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
            [](void*, wl_pointer*) {},
            [](void*, wl_pointer*, std::uint32_t) {},
            [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
            [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
            [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
        };
        ProbeWindow* w = self(data);
        const bool keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
        const bool pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
        if (keyboard && w->keyboard_ == nullptr) {
            w->keyboard_ = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(w->keyboard_, &keyboardListener, w);
        } else if (!keyboard && w->keyboard_ != nullptr) {
            wl_keyboard_release(w->keyboard_);
            w->keyboard_ = nullptr;
        }
        if (pointer && w->pointerDevice_ == nullptr) {
            w->pointerDevice_ = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(w->pointerDevice_, &pointerListener, w);
        } else if (!pointer && w->pointerDevice_ != nullptr) {
            wl_pointer_release(w->pointerDevice_);
            w->pointerDevice_ = nullptr;
        }
    }

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t)
    {
        static const wl_seat_listener seatListener = {capabilities, [](void*, wl_seat*, const char*) {}};
        // A compositor may treat a client that leaves pings unanswered as hung. Replies are made
        // only while events are dispatched.
        static const xdg_wm_base_listener shellListener = {
            [](void*, xdg_wm_base* shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); }};
        ProbeWindow* w = self(data);
        if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
            w->compositor_ =
                static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
        } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
            w->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
            w->shell_ =
                static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
            xdg_wm_base_add_listener(w->shell_, &shellListener, w);
        } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && w->seat_ == nullptr) {
            // Version 5 covers the release requests used in this file and the pointer's frame and
            // axis events, for which the listener has entries.
            w->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 5));
            wl_seat_add_listener(w->seat_, &seatListener, w);
        }
    }
};

ProbeWindow::ProbeWindow(const std::string& title, int width, int height, testing_support::Rgb color)
    : width_(width), height_(height), color_(color)
{
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    // Null selects the compositor named by the environment.
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr)
        return;
    static const wl_registry_listener registryListener = {ProbeListeners::global,
                                                          [](void*, wl_registry*, std::uint32_t) {}};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &registryListener, this);
    // When this returns, the globals announced so far have been handled, so the pointers can be
    // tested. A missing seat is accepted: the window then shows but gets no input.
    wl_display_roundtrip(display_);
    if (compositor_ == nullptr || shm_ == nullptr || shell_ == nullptr)
        return;
    static const xdg_surface_listener surfaceListener = {
        [](void* data, xdg_surface* surface, std::uint32_t serial) {
            auto* w = static_cast<ProbeWindow*>(data);
            // The configure must be acknowledged before the commit in draw. Later ones are only
            // acknowledged, as the window keeps its own size.
            xdg_surface_ack_configure(surface, serial);
            if (!w->shown_)
                w->draw();
        }};
    static const xdg_toplevel_listener toplevelListener = {
        [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
        [](void*, xdg_toplevel*) {},
        [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
        [](void*, xdg_toplevel*, wl_array*) {},
    };
    surface_ = wl_compositor_create_surface(compositor_);
    xdgSurface_ = xdg_wm_base_get_xdg_surface(shell_, surface_);
    xdg_surface_add_listener(xdgSurface_, &surfaceListener, this);
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    xdg_toplevel_add_listener(toplevel_, &toplevelListener, this);
    xdg_toplevel_set_title(toplevel_, title.c_str());
    xdg_toplevel_set_app_id(toplevel_, "lumora-probe");
    // This first commit must carry no buffer: xdg-shell sends the first configure in answer to it,
    // and attaching a buffer earlier is a protocol error.
    wl_surface_commit(surface_);
    wl_display_roundtrip(display_);
}

void ProbeWindow::draw()
{
    // Four bytes per pixel: a window of 240 x 160 has a stride of 960 and a size of 153600 bytes.
    const int stride = width_ * 4;
    const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height_);
    const int fd = memfd_create("lumora-probe", MFD_CLOEXEC);
    // On failure shown_ stays false, so the next configure tries again.
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
        if (fd >= 0)
            close(fd);
        return;
    }
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return;
    }
    // Packs the channels below an opaque top byte: 0x30, 0x80, 0xC0 gives 0xff3080c0.
    const std::uint32_t xrgb = 0xff000000u | (std::uint32_t(color_.r) << 16) |
                               (std::uint32_t(color_.g) << 8) | std::uint32_t(color_.b);
    auto* p = static_cast<std::uint32_t*>(pixels);
    for (std::size_t i = 0; i < size / 4; ++i) p[i] = xrgb;
    munmap(pixels, size);
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(size));
    buffer_ = wl_shm_pool_create_buffer(pool, 0, width_, height_, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and libwayland has duplicated the descriptor for
    // sending, so both can be let go here.
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_surface_attach(surface_, buffer_, 0, 0);
    // Attach and damage take effect together at the commit.
    wl_surface_damage(surface_, 0, 0, width_, height_);
    wl_surface_commit(surface_);
    shown_ = true;
}

// Sends pending requests and handles the events that precede the server's reply. It does not wait
// for future input, so callers repeat it until what they expect has arrived. False means no
// connection or a broken one.
bool ProbeWindow::dispatch()
{
    return display_ != nullptr && wl_display_roundtrip(display_) >= 0;
}

ProbeWindow::~ProbeWindow()
{
    if (keyboard_ != nullptr)
        wl_keyboard_release(keyboard_);
    if (pointerDevice_ != nullptr)
        wl_pointer_release(pointerDevice_);
    // The order matters: the toplevel role goes before its xdg_surface, and that before the
    // wl_surface.
    if (toplevel_ != nullptr)
        xdg_toplevel_destroy(toplevel_);
    if (xdgSurface_ != nullptr)
        xdg_surface_destroy(xdgSurface_);
    if (surface_ != nullptr)
        wl_surface_destroy(surface_);
    if (buffer_ != nullptr)
        wl_buffer_destroy(buffer_);
    if (display_ != nullptr)
        wl_display_disconnect(display_);
    // No callback can use the keyboard state once the connection is closed. Null is accepted by
    // all three calls.
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(xkb_);
}

}  // namespace wayland_probe
