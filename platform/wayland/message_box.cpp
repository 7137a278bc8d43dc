// The modal message box on Wayland: a top-level window of its own connection
// showing the core's picture of it (platform/core/message_box_picture.h) in
// wl_shm buffers at the scale of the outputs it shows on, answered as
// platform/core/message_box_model.h says. Its own connection leaves
// the program's windows and queue alone; while it runs nothing of the
// program's is pumped, which makes it modal. Being on another connection it
// cannot name the program's window as its parent.
#include <linux/input-event-codes.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/core/message_box_picture.h"
#include "platform/messages.h"
#include "platform/wayland/decorations.h"
#include "platform/wayland/wayland_platform.h"
#include "platform/xkb/box_keys.h"
#include "xdg-shell-client.h"

namespace platform::wayland {
namespace {

// The listeners turn compositor events into calls on model_, which holds the box's state and says
// whether its picture changed; if so the box is redrawn. run() goes through connect, layOut and
// createWindow in that order, then dispatches until the model has its answer. The listeners hold a
// pointer to this object, which is why it cannot be copied.
class WaylandMessageBox {
public:
    WaylandMessageBox(const char* text, const char* caption, unsigned type) : model_(text, caption, type) {}
    ~WaylandMessageBox() { shutdown(); }
    WaylandMessageBox(const WaylandMessageBox&) = delete;
    WaylandMessageBox& operator=(const WaylandMessageBox&) = delete;

    // Each step that fails leaves its reason in failure_, which the model turns into the result.
    // What was opened by then is released by the destructor.
    int run()
    {
        if (connect()) {
            // Until the compositor says where the box shows, the first output's scale is the guess.
            if (!layOut(outputs_.empty() ? 1 : outputs_.front().scale))
                return model_.cannotShow(failure_);
            if (createWindow())
                return loop();
        }
        return model_.cannotShow(failure_);
    }

private:
    bool connect();
    bool layOut(int scale);
    void rescale();
    bool createWindow();
    void setSizeLimits();
    // The window's size in surface coordinates: the compositor's, or the box's own rounded up
    // to whole surface units.
    int windowWidth() const
    {
        // Rounding up keeps the last pixels: a box 401 pixels wide at scale 2 takes (401 + 1) / 2
        // = 201 units, a buffer of 402 pixels, where plain division would give 400.
        return configuredWidth_ > 0 ? configuredWidth_ : (model_.width() + scale_ - 1) / scale_;
    }
    int windowHeight() const
    {
        return configuredHeight_ > 0 ? configuredHeight_ : (model_.height() + scale_ - 1) / scale_;
    }
    int loop();
    void shutdown();
    void redraw();
    // Takes the model's word on whether the picture changed, so that pointer motion within one
    // button does not paint the box anew.
    void changed(bool picture)
    {
        if (picture)
            redraw();
    }

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void globalRemove(void*, wl_registry*, std::uint32_t) {}
    // libwayland keeps the pointer to a listener instead of copying it, so the listener tables are
    // static.
    static constexpr wl_registry_listener kRegistryListener = {.global = global,
                                                               .global_remove = globalRemove};

    // The compositor pings to see whether the client is alive, and may mark a window that gives no
    // pong as not responding.
    static void ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
    static constexpr xdg_wm_base_listener kWmBaseListener = {.ping = ping};

    static void seatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    static void seatName(void*, wl_seat*, const char*) {}
    static constexpr wl_seat_listener kSeatListener = {.capabilities = seatCapabilities, .name = seatName};

    // A size the box did not ask for (a kiosk's full output) is filled, the box centred in it.
    static void configure(libdecor_frame* frame, libdecor_configuration* configuration, void* data)
    {
        auto* box = static_cast<WaylandMessageBox*>(data);
        const ContentSize asked = configuredContentSize(configuration, frame);
        // A size of 0 or less makes windowWidth and windowHeight fall back to the box's own size,
        // so both are stored before commitFrame asks for them.
        box->configuredWidth_ = asked.width;
        box->configuredHeight_ = asked.height;
        commitFrame(frame, box->windowWidth(), box->windowHeight(), configuration);
        // Set before the call to redraw, which does nothing until the first configure has come;
        // this is what paints the first picture.
        box->configured_ = true;
        box->redraw();
    }
    // The title bar's close button, as the system's close of the box.
    static void closeFrame(libdecor_frame*, void* data)
    {
        static_cast<WaylandMessageBox*>(data)->model_.closeRequested();
    }
    static void commit(libdecor_frame*, void* data)
    {
        commitUnderFrame(static_cast<WaylandMessageBox*>(data)->surface_);
    }
    static inline libdecor_frame_interface kFrameInterface = frameInterface(configure, closeFrame, commit);

    static void outputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t, const char*, const char*, std::int32_t)
    {
    }
    static void outputMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
    static void outputDone(void*, wl_output*) {}
    // The listener's data is the box and not its BoxOutput, whose address changes as outputs_
    // grows, so the output is found by its proxy. A scale is held to 1 or more because sizes are
    // divided by it. During connect nothing is laid out yet and rescale returns at once.
    static void outputScale(void* data, wl_output* output, std::int32_t factor)
    {
        auto* box = static_cast<WaylandMessageBox*>(data);
        for (BoxOutput& o : box->outputs_)
            if (o.output == output)
                o.scale = std::max(factor, 1);
        box->rescale();
    }
    static void outputText(void*, wl_output*, const char*) {}
    static constexpr wl_output_listener kOutputListener = {.geometry = outputGeometry,
                                                           .mode = outputMode,
                                                           .done = outputDone,
                                                           .scale = outputScale,
                                                           .name = outputText,
                                                           .description = outputText};

    // libdecor binds the outputs again on this connection, and the compositor names those to
    // the box too: only its own say a scale.
    static void surfaceEnter(void* data, wl_surface*, wl_output* output)
    {
        auto* box = static_cast<WaylandMessageBox*>(data);
        if (std::none_of(box->outputs_.begin(), box->outputs_.end(),
                         [&](const BoxOutput& o) { return o.output == output; }))
            return;
        box->entered_.push_back(output);
        box->rescale();
    }
    static void surfaceLeave(void* data, wl_surface*, wl_output* output)
    {
        auto* box = static_cast<WaylandMessageBox*>(data);
        // When the last output is left the list is empty and rescale keeps the present scale.
        std::erase(box->entered_, output);
        box->rescale();
    }
    static constexpr wl_surface_listener kSurfaceListener = {.enter = surfaceEnter, .leave = surfaceLeave};

    // The title bar's surfaces are libdecor's: the pointer on them is not on the box.
    static void pointerEnter(void* data, wl_pointer*, std::uint32_t, wl_surface* surface, wl_fixed_t x,
                             wl_fixed_t y)
    {
        auto* box = static_cast<WaylandMessageBox*>(data);
        // Remembered from enter to leave, because motion and button events do not name a surface.
        box->pointerOnBox_ = surface == box->surface_;
        if (box->pointerOnBox_)
            box->pointerMoved(x, y);
    }
    void pointerMoved(wl_fixed_t x, wl_fixed_t y)
    {
        // Surface coordinates to the picture's pixels, then to the box's own.
        const Point origin = core::boxOrigin(model_, windowWidth() * scale_, windowHeight() * scale_);
        pointerX_ = static_cast<int>(wl_fixed_to_double(x) * scale_) - origin.x;
        pointerY_ = static_cast<int>(wl_fixed_to_double(y) * scale_) - origin.y;
        changed(model_.hover(pointerX_, pointerY_));
    }
    static void pointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*)
    {
        auto* box = static_cast<WaylandMessageBox*>(data);
        // Only a pointer that was on the box tells the model it left; leaving the title bar
        // changes nothing in the picture.
        if (box->pointerOnBox_)
            box->changed(box->model_.leave());
        box->pointerOnBox_ = false;
    }
    static void pointerMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y)
    {
        auto* box = static_cast<WaylandMessageBox*>(data);
        if (box->pointerOnBox_)
            box->pointerMoved(x, y);
    }
    static void pointerButton(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                              std::uint32_t state)
    {
        auto* box = static_cast<WaylandMessageBox*>(data);
        // A button event carries no position, so the one from the last enter or motion is used.
        if (button != BTN_LEFT || !box->pointerOnBox_)
            return;
        if (state == WL_POINTER_BUTTON_STATE_PRESSED)
            box->changed(box->model_.press(box->pointerX_, box->pointerY_));
        else
            box->changed(box->model_.release(box->pointerX_, box->pointerY_));
    }
    // The box does not scroll, yet these must exist: libwayland aborts the program when an event
    // arrives whose listener entry is null. The value120 event belongs to a seat version above the
    // 5 that is bound at most.
    static void pointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
    static void pointerFrame(void*, wl_pointer*) {}
    static void pointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
    static void pointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void pointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
    static void pointerAxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
    static constexpr wl_pointer_listener kPointerListener = {
        .enter = pointerEnter,
        .leave = pointerLeave,
        .motion = pointerMotion,
        .button = pointerButton,
        .axis = pointerAxis,
        .frame = pointerFrame,
        .axis_source = pointerAxisSource,
        .axis_stop = pointerAxisStop,
        .axis_discrete = pointerAxisDiscrete,
        .axis_value120 = pointerAxisValue120,
    };

    static void keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size);
    static void keyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
    static void keyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
    static void key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                    std::uint32_t state);
    // The masks are numbered by the keymap sent before them, so without a compiled one they mean
    // nothing and are dropped. The group goes in as the locked layout.
    static void modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group)
    {
        auto* box = static_cast<WaylandMessageBox*>(data);
        if (box->xkbState_ != nullptr)
            xkb_state_update_mask(box->xkbState_, depressed, latched, locked, 0, 0, group);
    }
    // Wayland leaves key repeat to the client. The box ignores the rate, so a key held down acts
    // once.
    static void repeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
    static constexpr wl_keyboard_listener kKeyboardListener = {
        .keymap = keymap,
        .enter = keyboardEnter,
        .leave = keyboardLeave,
        .key = key,
        .modifiers = modifiers,
        .repeat_info = repeatInfo,
    };

    core::MessageBoxModel model_;
    // Why the box could not be shown, as run() hands it to the model.
    std::string failure_;

    // Each handle stays null until it is made, and shutdown tests them one by one, so a start that
    // stopped halfway is cleaned up as well.
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    wl_seat* seat_ = nullptr;
    libdecor* decorations_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* xkbState_ = nullptr;

    struct BoxOutput {
        wl_output* output = nullptr;
        int scale = 1;
    };
    // Outputs bound on this connection by global(), each with the scale last announced for it.
    std::vector<BoxOutput> outputs_;
    // The outputs the box shows on, as the compositor said last.
    std::vector<wl_output*> entered_;

    // The faces of the last layout that succeeded. They are set before the window exists, so
    // redraw can use them without a test.
    core::BoxFaces faces_;
    // Picture pixels to a surface unit, as laid out last (0: not yet).
    int scale_ = 0;
    // The compositor's size in surface units, or 0 while the box's own size holds.
    std::int32_t configuredWidth_ = 0;
    std::int32_t configuredHeight_ = 0;

    wl_surface* surface_ = nullptr;
    libdecor_frame* frame_ = nullptr;
    bool configured_ = false;
    // Held by pointer because each buffer's release listener keeps the address of its ShmBuffer,
    // which must not move when the vector grows.
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;

    bool pointerOnBox_ = false;
    int pointerX_ = -1;
    int pointerY_ = -1;
};

void WaylandMessageBox::global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                               std::uint32_t version)
{
    auto* box = static_cast<WaylandMessageBox*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        // Version 4 is what wl_surface_damage_buffer in redraw needs; the buffer scale needs 3.
        box->compositor_ =
            static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        box->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        box->wmBase_ = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(box->wmBase_, &kWmBaseListener, box);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && box->seat_ == nullptr) {
        // Only the first seat is used. A compositor offering version 9 is bound at 5 and one
        // offering 3 at 3, as binding above the offered version is a protocol error.
        box->seat_ = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
        wl_seat_add_listener(box->seat_, &kSeatListener, box);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
        BoxOutput output;
        // Version 2 brought the scale event; an older output is not bound, and the box goes
        // without its scale.
        output.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(output.output, &kOutputListener, box);
        box->outputs_.push_back(output);
    }
}

void WaylandMessageBox::seatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities)
{
    // Sent again whenever a device comes or goes, with the full set each time. A device is
    // therefore made only if there is none yet, and released only if there is one.
    auto* box = static_cast<WaylandMessageBox*>(data);
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (pointer && box->pointer_ == nullptr) {
        box->pointer_ = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(box->pointer_, &kPointerListener, box);
    } else if (!pointer && box->pointer_ != nullptr) {
        releasePointerDevice(box->pointer_);
        box->pointer_ = nullptr;
    }
    if (keyboard && box->keyboard_ == nullptr) {
        box->keyboard_ = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(box->keyboard_, &kKeyboardListener, box);
    } else if (!keyboard && box->keyboard_ != nullptr) {
        releaseKeyboardDevice(box->keyboard_);
        box->keyboard_ = nullptr;
    }
}

void WaylandMessageBox::keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                               std::uint32_t size)
{
    auto* box = static_cast<WaylandMessageBox*>(data);
    xkb_keymap* compiled = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 ? compileKeymap(fd, size) : nullptr;
    // The descriptor is this client's to close whatever its format, and compileKeymap leaves it
    // open.
    close(fd);
    xkb_state* state = compiled != nullptr ? xkb_state_new(compiled) : nullptr;
    // A keymap that cannot be used leaves the former one working; the old pair is released only
    // when both new objects exist.
    if (state == nullptr) {
        if (compiled != nullptr)
            xkb_keymap_unref(compiled);
        return;
    }
    if (box->xkbState_ != nullptr)
        xkb_state_unref(box->xkbState_);
    if (box->keymap_ != nullptr)
        xkb_keymap_unref(box->keymap_);
    box->keymap_ = compiled;
    box->xkbState_ = state;
}

void WaylandMessageBox::key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t code,
                            std::uint32_t state)
{
    auto* box = static_cast<WaylandMessageBox*>(data);
    // Keys act on the press. Before a keymap has come there is no keysym to give the model.
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED || box->xkbState_ == nullptr)
        return;
    // The evdev code plus 8 is the XKB keycode: Enter, 28, becomes 36. A key that gives no keysym,
    // or several at once, comes back as XKB_KEY_NoSymbol.
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(box->xkbState_, code + 8);
    const bool shift =
        xkb_state_mod_name_is_active(box->xkbState_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
    box->changed(xkb::answerBoxKey(box->model_, sym, shift));
}

bool WaylandMessageBox::connect()
{
    core::ensureDescriptorHeadroom();
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) {
        failure_ = "cannot connect to the Wayland compositor";
        return false;
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // The first round trip brings the globals, which global() binds; the second brings what those
    // objects send on being bound, such as the output scales run() lays out with and the seat's
    // capabilities.
    for (int i = 0; i < 2; ++i) {
        if (wl_display_roundtrip(display_) < 0) {
            failure_ = "the Wayland compositor did not answer";
            return false;
        }
    }
    if (compositor_ == nullptr || shm_ == nullptr || wmBase_ == nullptr) {
        failure_ = "the Wayland compositor offers no wl_compositor, wl_shm or xdg_wm_base";
        return false;
    }
    decorations_ = startDecorations(display_);
    // One more round trip after starting libdecor, so that the events it asked for, and those of a
    // keyboard made in the round before, are in before the window is created.
    if (decorations_ == nullptr || wl_display_roundtrip(display_) < 0) {
        failure_ = "cannot start libdecor for its title bar";
        return false;
    }
    return true;
}

bool WaylandMessageBox::layOut(int scale)
{
    // The output's mode is in its pixels, which are the picture's at the output's scale.
    const Rect monitor = primaryMonitorArea();
    const int monitorWidth = monitor.right - monitor.left, monitorHeight = monitor.bottom - monitor.top;
    // Wayland has no server fonts to fall back on: a face that cannot write the box readably
    // leaves it unshown rather than answered unread.
    core::BoxFaces faces = core::openBoxFaces(model_, monitorWidth, scale);
    if (faces.text == nullptr || faces.icon == nullptr) {
        failure_ = "the sans-serif face cannot write it readably";
        return false;
    }
    // Members change only once the faces are known to be good. On failure the model, the faces and
    // the scale still belong together, which rescale counts on when it goes on with the old ones.
    faces_ = std::move(faces);
    core::layoutBox(model_, *faces_.text, monitorWidth, monitorHeight, scale);
    scale_ = scale;
    return true;
}

// Drawn at the largest scale of the outputs it shows on, sharp on each; a scale whose faces
// cannot write it keeps the one before.
void WaylandMessageBox::rescale()
{
    // Nothing to do before the first layout or while the compositor has named no output.
    if (scale_ == 0 || entered_.empty())
        return;
    // On outputs of scale 1 and 2 the box is drawn at 2; once it has left the second, it goes back
    // to 1.
    int scale = 1;
    for (const BoxOutput& o : outputs_)
        if (std::find(entered_.begin(), entered_.end(), o.output) != entered_.end())
            scale = std::max(scale, o.scale);
    if (scale == scale_ || !layOut(scale))
        return;
    // layOut has changed both the pixel size and scale_, so the limits, the frame's size and the
    // picture must follow. There is no configuration to answer here, hence the null.
    setSizeLimits();
    commitFrame(frame_, windowWidth(), windowHeight(), nullptr);
    redraw();
}

void WaylandMessageBox::setSizeLimits()
{
    // Counted from the box's own size and not from windowWidth, so that a size the compositor
    // imposed does not become the limit. Equal minimum and maximum leave no room for resizing.
    const int width = (model_.width() + scale_ - 1) / scale_,
              height = (model_.height() + scale_ - 1) / scale_;
    libdecor_frame_set_min_content_size(frame_, width, height);
    libdecor_frame_set_max_content_size(frame_, width, height);
}

bool WaylandMessageBox::createWindow()
{
    surface_ = wl_compositor_create_surface(compositor_);
    // Added before the window is mapped, so that the first enter event, which tells the scale to
    // draw at, is not missed.
    wl_surface_add_listener(surface_, &kSurfaceListener, this);
    frame_ = libdecor_decorate(decorations_, surface_, &kFrameInterface, this);
    if (frame_ == nullptr) {
        failure_ = "libdecor cannot decorate its window";
        return false;
    }
    commitFrame(frame_, windowWidth(), windowHeight(), nullptr);
    // A title bar with a close button; no minimising and no resizing, as a dialog's.
    applyFrameStyle(frame_, WS_CAPTION | WS_SYSMENU);
    setSizeLimits();
    libdecor_frame_set_title(frame_, model_.caption().c_str());
    // The program's own application id: the compositor shows the program's icon on it.
    libdecor_frame_set_app_id(frame_, applicationId());
    libdecor_frame_map(frame_);
    // A shell surface may not get a buffer before its first configure. The configure listener,
    // called from this dispatch, sets the flag and draws the first picture.
    while (!configured_) {
        if (wl_display_dispatch(display_) < 0) {
            failure_ = "the Wayland compositor did not configure its window";
            return false;
        }
    }
    return true;
}

int WaylandMessageBox::loop()
{
    // Dispatch sleeps until events come and runs the listeners. A key, a click or the close button
    // can finish the model, which ends the loop.
    while (!model_.done()) {
        if (wl_display_dispatch(display_) < 0)
            checkConnection(display_);
    }
    return model_.answer();
}

void WaylandMessageBox::redraw()
{
    if (!configured_)
        return;
    // Whole surface units times the scale, as the protocol wants a buffer's sides to be multiples
    // of its scale.
    const int width = windowWidth() * scale_, height = windowHeight() * scale_;
    // Buffers of a size gone (a new scale or configure) are dropped once the compositor is done.
    std::erase_if(buffers_, [&](const std::unique_ptr<ShmBuffer>& b) {
        // A busy buffer may still be read by the compositor, so it stays whatever its size and
        // goes in a later redraw.
        if (b->busy || (b->width == width && b->height == height))
            return false;
        destroyShmBuffer(*b);
        return true;
    });
    ShmBuffer* buffer = nullptr;
    // Past the erase above, any buffer that is not busy has the right size.
    for (auto& b : buffers_)
        if (!b->busy)
            buffer = b.get();
    if (buffer == nullptr) {
        auto fresh = std::make_unique<ShmBuffer>();
        // Without a buffer nothing is committed and the picture on the screen stays as it was.
        if (!allocateShmBuffer(shm_, width, height, fresh.get()))
            return;
        static constexpr wl_buffer_listener kRelease = {
            .release = [](void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy = false; }};
        // The listener's pointer stays good after the move below, since moving a unique_ptr does
        // not move what it points to.
        wl_buffer_add_listener(fresh->buffer, &kRelease, fresh.get());
        buffers_.push_back(std::move(fresh));
        buffer = buffers_.back().get();
    }
    const Picture picture = core::paintMessageBoxIn(model_, *faces_.text, *faces_.icon, width, height);
    // Copied in one run, which relies on the rows of both the picture and the buffer following
    // each other without padding.
    std::copy_n(picture.pixels(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                buffer->data);
    // Busy from here until the compositor's release event, so a redraw before that takes another
    // buffer instead of painting over this one.
    buffer->busy = true;
    // Scale, buffer and damage are pending state that the commit applies together, so the new
    // scale never shows with a picture of the old size. Damage is given in buffer pixels.
    wl_surface_set_buffer_scale(surface_, scale_);
    wl_surface_attach(surface_, buffer->buffer, 0, 0);
    wl_surface_damage_buffer(surface_, 0, 0, width, height);
    wl_surface_commit(surface_);
    wl_display_flush(display_);
}

void WaylandMessageBox::shutdown()
{
    // Null when connecting failed, and then nothing else was made; cleared at the end so that a
    // second call does nothing.
    if (display_ == nullptr)
        return;
    for (auto& b : buffers_) destroyShmBuffer(*b);
    // The frame goes before the surface it decorates and before the libdecor context it came from.
    if (frame_ != nullptr)
        libdecor_frame_unref(frame_);
    if (surface_ != nullptr)
        wl_surface_destroy(surface_);
    if (pointer_ != nullptr)
        releasePointerDevice(pointer_);
    if (keyboard_ != nullptr)
        releaseKeyboardDevice(keyboard_);
    if (xkbState_ != nullptr)
        xkb_state_unref(xkbState_);
    if (keymap_ != nullptr)
        xkb_keymap_unref(keymap_);
    if (decorations_ != nullptr)
        libdecor_unref(decorations_);
    for (const BoxOutput& o : outputs_) wl_output_destroy(o.output);
    if (seat_ != nullptr)
        wl_seat_destroy(seat_);
    if (wmBase_ != nullptr)
        xdg_wm_base_destroy(wmBase_);
    if (shm_ != nullptr)
        wl_shm_destroy(shm_);
    if (compositor_ != nullptr)
        wl_compositor_destroy(compositor_);
    if (registry_ != nullptr)
        wl_registry_destroy(registry_);
    // The box must be gone from the screen before the program goes on to open its own window.
    wl_display_roundtrip(display_);
    // Last, because every proxy destroyed above belongs to this connection.
    wl_display_disconnect(display_);
    display_ = nullptr;
}

}  // namespace

int showMessageBox(const char* text, const char* caption, unsigned type)
{
    WaylandMessageBox box(text, caption, type);
    // The result is worked out first, then the box's destructor takes the window down, so the
    // caller has the answer only once shutdown is through.
    return box.run();
}

}  // namespace platform::wayland
