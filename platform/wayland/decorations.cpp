/*
 * Ties windows to libdecor: it starts the library on a connection, builds the callback tables the
 * library calls through, and turns window styles and sizes into frame properties and commits.
 * Sizes run both ways, read from a configure by configuredContentSize and handed back with that
 * same configuration by commitFrame.
 */
#include "platform/wayland/decorations.h"

#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <limits>

#include "platform/messages.h"

namespace platform::wayland {
namespace {

// _exit runs no exit handlers and flushes no stdio, so the message is flushed by hand first.
void decorationsFailed(libdecor*, libdecor_error, const char* message)
{
    std::fprintf(stderr, "lumora: the window decorations failed: %s\n", message);
    std::fflush(stderr);
    _exit(1);
}

// Kept at namespace scope because libdecor holds on to the pointer; callbacks not set here stay
// null.
libdecor_interface kDecorationsInterface = [] {
    libdecor_interface callbacks{};
    callbacks.error = decorationsFailed;
    return callbacks;
}();

// The windows have no popups for the title bar to dismiss.
void dismissPopup(libdecor_frame*, const char*, void*) {}

}  // namespace

libdecor* startDecorations(wl_display* display)
{
    return libdecor_new(display, &kDecorationsInterface);
}

libdecor_frame_interface frameInterface(void (*configure)(libdecor_frame*, libdecor_configuration*, void*),
                                        void (*close)(libdecor_frame*, void*),
                                        void (*commit)(libdecor_frame*, void*))
{
    libdecor_frame_interface callbacks{};
    callbacks.configure = configure;
    callbacks.close = close;
    callbacks.commit = commit;
    callbacks.dismiss_popup = dismissPopup;
    return callbacks;
}

void commitUnderFrame(wl_surface* surface)
{
    wl_surface_damage(surface, 0, 0, std::numeric_limits<std::int32_t>::max(),
                      std::numeric_limits<std::int32_t>::max());
    wl_surface_commit(surface);
}

const char* applicationId()
{
    const char* name = program_invocation_short_name;
    return name != nullptr && *name != '\0' ? name : "lumora";
}

void applyFrameStyle(libdecor_frame* frame, std::uint32_t style)
{
    // Compared with the whole mask, so a style holding only some of the bits of WS_CAPTION gets no
    // title bar.
    libdecor_frame_set_visibility(frame, (style & WS_CAPTION) == WS_CAPTION);
    libdecor_frame_set_capabilities(
        frame, static_cast<libdecor_capabilities>(LIBDECOR_ACTION_MOVE | LIBDECOR_ACTION_CLOSE));
    // Unsets as well as sets, so that applying a changed style takes back what the earlier one
    // allowed.
    const auto allowed = [&](std::uint32_t flag, libdecor_capabilities action) {
        if ((style & flag) != 0)
            libdecor_frame_set_capabilities(frame, action);
        else
            libdecor_frame_unset_capabilities(frame, action);
    };
    allowed(WS_MINIMIZEBOX, LIBDECOR_ACTION_MINIMIZE);
    allowed(WS_THICKFRAME, LIBDECOR_ACTION_RESIZE);
}

ContentSize configuredContentSize(libdecor_configuration* configuration, libdecor_frame* frame)
{
    ContentSize size;
    // One side that is not positive discards both: 800 x 0 becomes 0 x 0, never a half-given size.
    if (!libdecor_configuration_get_content_size(configuration, frame, &size.width, &size.height) ||
        size.width <= 0 || size.height <= 0)
        return ContentSize{};
    return size;
}

void commitFrame(libdecor_frame* frame, int width, int height, libdecor_configuration* configuration)
{
    // The state only carries the size into the commit and is freed right after it.
    libdecor_state* state = libdecor_state_new(width, height);
    libdecor_frame_commit(frame, state, configuration);
    libdecor_state_free(state);
}

}  // namespace platform::wayland
