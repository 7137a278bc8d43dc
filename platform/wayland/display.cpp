// The compositor connection: opened on first use, with the globals the backend
// needs bound once, and the outputs as the compositor describes them.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fractional-scale-v1-client.h"
#include "platform/core/backend.h"
#include "platform/wayland/decorations.h"
#include "platform/wayland/wayland_platform.h"
#include "platform/wayland/wayland_state.h"
#include "viewporter-client.h"
#include "xdg-output-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace platform::wayland {
namespace {

// The compositor pings to see whether the program still responds; the pong has to carry the serial
// of the ping it answers.
void wmBasePing(void*, xdg_wm_base* base, std::uint32_t serial)
{
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBaseListener = {.ping = wmBasePing};

// Output listeners are registered without user data and find their entry here by its proxy,
// because entries move in memory when the vector grows or one is erased. Null once the output has
// been removed.
Output* outputOf(wl_output* output)
{
    for (Output& o : state().connection.outputs)
        if (o.output == output)
            return &o;
    return nullptr;
}

void outputGeometry(void*, wl_output* output, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                    std::int32_t, const char*, const char*, std::int32_t)
{
    if (Output* o = outputOf(output)) {
        o->place = Point{x, y};
        outputChanged(*o);
    }
}

void outputMode(void*, wl_output* output, std::uint32_t flags, std::int32_t width, std::int32_t height,
                std::int32_t)
{
    Output* o = outputOf(output);
    // A compositor may also describe modes that are not in use; only the current one gives the
    // output's pixel size.
    if (o != nullptr && (flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        o->modeWidth = width;
        o->modeHeight = height;
        outputChanged(*o);
    }
}

// Nothing is left to do here, as each event is applied and passed to outputChanged when it
// arrives.
void outputDone(void*, wl_output*) {}

void outputScale(void*, wl_output* output, std::int32_t factor)
{
    if (Output* o = outputOf(output)) {
        o->scale = factor;
        outputChanged(*o);
    }
}

// Serves both name and description. Those events came with version 4 of wl_output and outputs are
// bound at 2 at most, so this only fills the table.
void outputText(void*, wl_output*, const char*) {}

const wl_output_listener kOutputListener = {
    .geometry = outputGeometry,
    .mode = outputMode,
    .done = outputDone,
    .scale = outputScale,
    .name = outputText,
    .description = outputText,
};

// The same search as outputOf, by the xdg_output proxy that watchLayout stored in the entry.
Output* outputOfLayout(zxdg_output_v1* logical)
{
    for (Output& o : state().connection.outputs)
        if (o.logical == logical)
            return &o;
    return nullptr;
}

void logicalPosition(void*, zxdg_output_v1* logical, std::int32_t x, std::int32_t y)
{
    if (Output* o = outputOfLayout(logical)) {
        o->logicalPlace = Point{x, y};
        outputChanged(*o);
    }
}

void logicalSize(void*, zxdg_output_v1* logical, std::int32_t width, std::int32_t height)
{
    if (Output* o = outputOfLayout(logical)) {
        o->logicalWidth = width;
        o->logicalHeight = height;
        outputChanged(*o);
    }
}

void logicalDone(void*, zxdg_output_v1*) {}
void logicalText(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener kLogicalOutputListener = {
    .logical_position = logicalPosition,
    .logical_size = logicalSize,
    .done = logicalDone,
    .name = logicalText,
    .description = logicalText,
};

// An output's place and size in the layout, where the compositor says them.
void watchLayout(Output& output)
{
    // The layout manager and the outputs may be announced in either order, so registryGlobal calls
    // this from both branches and whichever comes second makes the object. The check on `logical`
    // keeps an output from getting two.
    zxdg_output_manager_v1* layout = state().connection.outputLayout;
    if (layout == nullptr || output.logical != nullptr)
        return;
    output.logical = zxdg_output_manager_v1_get_xdg_output(layout, output.output);
    zxdg_output_v1_add_listener(output.logical, &kLogicalOutputListener, nullptr);
}

void forgetLayout(Output& output)
{
    if (output.logical != nullptr)
        zxdg_output_v1_destroy(output.logical);
    // Cleared so that a repeated call destroys nothing twice and watchLayout could make the object
    // anew.
    output.logical = nullptr;
}

// Sent after binding and again whenever the seat gains or loses a pointer, keyboard or touch
// device, so the mask is replaced each time and not added to.
void seatCapabilities(void*, wl_seat*, std::uint32_t capabilities)
{
    state().connection.seatCapabilities = capabilities;
    seatCapabilitiesChanged(state().connection, capabilities);
}
void seatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {.capabilities = seatCapabilities, .name = seatName};

template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
        std::uint32_t wanted)
{
    // Asking for more than the compositor offers is a protocol error, hence the lower of the two:
    // offered 6 and wanted 4 binds 4, offered 3 binds 3. The cast from void* is unchecked, so T
    // has to be the type that `interface` describes.
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// Runs once for each global the compositor has, mostly during the first round trip of openDisplay,
// and again for those that appear later, such as a newly plugged monitor. Interfaces without a
// branch are ignored, as is a second seat.
void registryGlobal(void*, wl_registry* registry, std::uint32_t name, const char* interface,
                    std::uint32_t version)
{
    DisplayState& s = state().connection;
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        s.compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0) {
        s.subcompositor = bind<wl_subcompositor>(registry, name, &wl_subcompositor_interface, version, 1);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        s.shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        // Only to refuse a compositor without it early: libdecor makes the toplevels on its own.
        s.wmBase = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(s.wmBase, &kWmBaseListener, nullptr);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && s.seat == nullptr) {
        // The first seat is the program's; wl_keyboard's repeat_info needs version 4.
        s.seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
        wl_seat_add_listener(s.seat, &kSeatListener, nullptr);
    } else if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0) {
        s.fractionalScales = bind<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
        s.viewporter = bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        s.outputLayout =
            bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface, version, 3);
        // Outputs announced before the manager could not get their layout object then, so they get
        // it now.
        for (Output& o : s.outputs) watchLayout(o);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        // The entry is filled in a local and copied into the list last. That is early enough for
        // the listeners, which look entries up in the list, because the new objects' events are
        // dispatched only after this callback has returned.
        Output o;
        o.name = name;
        o.output = bind<wl_output>(registry, name, &wl_output_interface, version, 2);
        wl_output_add_listener(o.output, &kOutputListener, nullptr);
        watchLayout(o);
        s.outputs.push_back(o);
    }
}

// `name` is the registry's number for the global, the one stored in Output::name, not a readable
// name. Only outputs are followed; the removal of another global matches nothing and changes
// nothing.
void registryGlobalRemove(void*, wl_registry*, std::uint32_t name)
{
    auto& outputs = state().connection.outputs;
    for (auto it = outputs.begin(); it != outputs.end(); ++it) {
        if (it->name == name) {
            forgetLayout(*it);
            // Taken out before the erase, which ends the entry. outputRemoved then runs with a
            // list that no longer holds the output.
            wl_output* gone = it->output;
            outputs.erase(it);
            outputRemoved(gone);
            return;
        }
    }
}

const wl_registry_listener kRegistryListener = {
    .global = registryGlobal,
    .global_remove = registryGlobalRemove,
};

// An unset and an empty variable both give "wayland-0", so the result is never empty and
// openDisplay may look at its first character.
std::string displayName()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name != nullptr && *name != '\0' ? name : "wayland-0";
}

// Why the compositor's socket could not be reached, as a reader would look for it.
std::string connectFailure(int error)
{
    // With the variable unset and error ENOENT this gives: cannot connect to the Wayland
    // compositor "wayland-0" (WAYLAND_DISPLAY is not set): No such file or directory.
    const char* set = std::getenv("WAYLAND_DISPLAY");
    std::string reason = "cannot connect to the Wayland compositor \"" + displayName() + "\"";
    if (set == nullptr || *set == '\0')
        reason += " (WAYLAND_DISPLAY is not set)";
    return reason + ": " + std::strerror(error);
}

using Clock = std::chrono::steady_clock;

// The compositor answers the first requests at once; one that does not within this time is
// stopped or no compositor at all, and the program says so instead of waiting for ever.
constexpr auto kFirstAnswersWithin = std::chrono::seconds(5);

// `data` is the address of the `answered` flag on the stack of roundTripBefore. The callback is
// destroyed here once it has fired, so that function destroys it only when it has not.
void syncDone(void* data, wl_callback* callback, std::uint32_t)
{
    *static_cast<bool*>(data) = true;
    wl_callback_destroy(callback);
}
const wl_callback_listener kSyncListener = {.done = syncDone};

// A round trip that gives up at the deadline: false when the compositor did not answer by
// then or the connection failed.
bool roundTripBefore(wl_display* display, Clock::time_point deadline)
{
    bool answered = false;
    wl_callback* sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &kSyncListener, &answered);
    // Each pass dispatches what is queued, checks for the answer, and only then waits for more.
    // After wl_display_prepare_read succeeds, every path must either read the events or cancel the
    // read, or other readers of the connection would be blocked.
    for (;;) {
        if (wl_display_dispatch_pending(display) < 0)
            break;
        if (answered)
            return true;
        // Non-zero means events are already queued; they have to be dispatched before a read may
        // be prepared.
        if (wl_display_prepare_read(display) != 0)
            continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // EAGAIN only means that the socket is full for now: the loop goes on and flushes again on
        // its next pass. The time left is cut to whole milliseconds, so less than one counts as
        // none.
        if ((wl_display_flush(display) < 0 && errno != EAGAIN) || left.count() <= 0) {
            wl_display_cancel_read(display);
            break;
        }
        pollfd descriptor{wl_display_get_fd(display), POLLIN, 0};
        // A timeout (0) and an interrupted wait (-1) both cancel the read and go round again,
        // where the time left is worked out afresh and ends the loop if it has run out.
        if (poll(&descriptor, 1, static_cast<int>(left.count())) > 0) {
            if (wl_display_read_events(display) < 0)
                break;
        } else {
            wl_display_cancel_read(display);
        }
    }
    // The pending callback still points at the local flag, so a late answer would write to a dead
    // stack frame if it stayed registered.
    if (!answered)
        wl_callback_destroy(sync);
    return false;
}

// Only a connection that failed as it opened is closed: no window and no cursor surface
// exist yet.
void closeDisplay()
{
    // Whatever was made on the connection goes before wl_display_disconnect, which frees the
    // display, and each layout object goes before its output. Globals are checked for null because
    // the opening may have failed before they were bound. The final reset leaves a blank state for
    // the next openDisplay.
    DisplayState& s = state().connection;
    releaseSeatDevices(s);
    freeEgl(s);
    if (s.decorations != nullptr)
        libdecor_unref(s.decorations);
    for (Output& o : s.outputs) {
        forgetLayout(o);
        wl_output_destroy(o.output);
    }
    if (s.outputLayout != nullptr)
        zxdg_output_manager_v1_destroy(s.outputLayout);
    if (s.fractionalScales != nullptr)
        wp_fractional_scale_manager_v1_destroy(s.fractionalScales);
    if (s.viewporter != nullptr)
        wp_viewporter_destroy(s.viewporter);
    if (s.seat != nullptr)
        wl_seat_destroy(s.seat);
    if (s.wmBase != nullptr)
        xdg_wm_base_destroy(s.wmBase);
    if (s.shm != nullptr)
        wl_shm_destroy(s.shm);
    if (s.subcompositor != nullptr)
        wl_subcompositor_destroy(s.subcompositor);
    if (s.compositor != nullptr)
        wl_compositor_destroy(s.compositor);
    if (s.registry != nullptr)
        wl_registry_destroy(s.registry);
    wl_display_disconnect(s.display);
    freeKeymapContext();
    state().reset();
}

void refuse(const std::string& reason)
{
    noteFailure(reason);
    core::reportUnusable(reason);
}

// What the program cannot do without, in the order a reader would look for it.
const char* missingGlobal(const DisplayState& s)
{
    // Fractional scales, the viewporter and the output layout are not asked for here: a compositor
    // without them is still accepted.
    if (s.compositor == nullptr)
        return "wl_compositor";
    if (s.subcompositor == nullptr)
        return "wl_subcompositor";
    if (s.shm == nullptr)
        return "wl_shm";
    if (s.wmBase == nullptr)
        return "xdg_wm_base";
    if (s.seat == nullptr)
        return "wl_seat";
    return nullptr;
}

}  // namespace

// Stays null until openDisplay has fully succeeded; code that runs during the opening, such as the
// registry callbacks, uses state().connection directly.
DisplayState* openedDisplayState()
{
    return state().open ? &state().connection : nullptr;
}

void checkConnection(wl_display* display)
{
    // An error on a wl_display is final, as no request works on it afterwards, so the process ends
    // here instead of returning a failure. With no error this simply returns.
    const int error = wl_display_get_error(display);
    if (error == 0)
        return;
    // EPROTO means the compositor rejected a request, and libwayland can then tell the interface
    // and code; the interface may be null. Any other error is reported as a lost connection.
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
        std::fprintf(stderr, "lumora: the Wayland compositor \"%s\" refused a request: %s error %u\n",
                     displayName().c_str(), interface != nullptr ? interface->name : "unknown", code);
    } else {
        std::fprintf(stderr, "lumora: lost the connection to the Wayland compositor \"%s\"\n",
                     displayName().c_str());
    }
    std::fflush(stderr);
    _exit(1);
}

bool openDisplay()
{
    // Every call after a successful one ends here, so callers need not know whether the display is
    // open.
    if (state().open)
        return true;
    core::ensureDescriptorHeadroom();
    DisplayState& s = state().connection;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A display name starting with a slash is a full socket path and needs no runtime directory;
    // any other is looked up inside XDG_RUNTIME_DIR.
    if (displayName().front() != '/' && (runtime == nullptr || *runtime == '\0')) {
        // libwayland would say so on stderr in words of its own.
        refuse("cannot connect to the Wayland compositor \"" + displayName() +
               "\": XDG_RUNTIME_DIR is not set");
        return false;
    }
    s.display = wl_display_connect(nullptr);
    if (s.display == nullptr) {
        refuse(connectFailure(errno));
        return false;
    }
    s.registry = wl_display_get_registry(s.display);
    // Added before anything is dispatched, so that no announcement of a global is missed.
    wl_registry_add_listener(s.registry, &kRegistryListener, nullptr);
    // The globals, then what they tell on binding (outputs, seat capabilities, the keymap).
    const Clock::time_point deadline = Clock::now() + kFirstAnswersWithin;
    bool answered = true;
    // Each trip brings the replies to requests made during the one before: the globals, then the
    // events of the objects bound to them, then those of objects made in turn. All share one
    // deadline, so if the first takes 4 of the 5 seconds, the rest have 1 left.
    for (int i = 0; i < 3 && answered; ++i) answered = roundTripBefore(s.display, deadline);
    // Looked for only after complete answers; otherwise a slow compositor would be blamed for
    // lacking a global it had not yet announced.
    const char* missing = answered ? missingGlobal(s) : nullptr;
    // libdecor binds its globals and loads its plugin once it has heard what the compositor has.
    if (answered && missing == nullptr) {
        s.decorations = startDecorations(s.display);
        if (s.decorations == nullptr) {
            refuse("cannot start libdecor for the window decorations");
            closeDisplay();
            return false;
        }
        // Still under the first deadline, so libdecor's start does not extend the total wait.
        answered = roundTripBefore(s.display, deadline);
    }
    if (!answered || missing != nullptr) {
        const std::string compositor = "the Wayland compositor \"" + displayName() + "\"";
        // A missing global is known only if the first trips were answered, so it is named first.
        // Otherwise the display's error tells a broken connection from mere silence, which is why
        // closeDisplay, which frees the display, has to come after the messages.
        if (missing != nullptr)
            refuse(compositor + " offers no " + missing);
        else if (wl_display_get_error(s.display) != 0)
            refuse("lost the connection to " + compositor + " as it started");
        else
            refuse(compositor + " did not answer within " + std::to_string(kFirstAnswersWithin.count()) +
                   " s");
        closeDisplay();
        return false;
    }
    // Set last, so openedDisplayState gives out the connection only when it is complete.
    state().open = true;
    noteFailure({});
    return true;
}

bool displayIsOpen()
{
    return state().open;
}

namespace {

const Output* firstOutput()
{
    // Outputs whose area is still empty are passed over, so the result is the first usable one in
    // the order of announcement.
    for (const Output& o : state().connection.outputs)
        if (o.area.right > o.area.left && o.area.bottom > o.area.top)
            return &o;
    return nullptr;
}

}  // namespace

Rect firstOutputArea()
{
    const Output* first = firstOutput();
    // The fixed size keeps callers from getting an empty rectangle when no output is usable.
    return first != nullptr ? first->area : Rect{0, 0, 1024, 768};
}

wl_output* firstOutputObject()
{
    const Output* first = firstOutput();
    return first != nullptr ? first->output : nullptr;
}

Rect primaryMonitorArea()
{
    // Wayland's core protocol marks no output as primary, so the first usable one takes that part.
    return firstOutputArea();
}

}  // namespace platform::wayland
