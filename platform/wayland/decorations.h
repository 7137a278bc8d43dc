// Title bars of top-level windows through libdecor: the compositor's own where it offers
// them (xdg-decoration), else drawn by libdecor's plugin on subsurfaces around ours. libdecor
// owns the xdg_surface and xdg_toplevel of a decorated surface and acknowledges configures
// when the window commits its frame. It binds what it needs on the connection's default
// queue, so the connection's own dispatching serves it; it has no event loop of its own here.
#pragma once

#include <libdecor.h>

#include <cstdint>

namespace platform::wayland {

// libdecor on a connection, null when it cannot start. A fault it reports later (a frame
// configuration it refuses) ends the process, as a refused request does.
libdecor* startDecorations(wl_display* display);

// A frame's callbacks (libdecor keeps a pointer to them: make them static): configure, the
// title bar's close, and commit, which asks for the window's surface to be committed so that
// the title bar's subsurfaces show.
libdecor_frame_interface frameInterface(void (*configure)(libdecor_frame*, libdecor_configuration*, void*),
                                        void (*close)(libdecor_frame*, void*),
                                        void (*commit)(libdecor_frame*, void*));

// Commits a decorated window's surface for its frame's sake (a frame's commit callback), the
// whole surface damaged. libdecor's plugin (0.1.1) damages its shadow's and title bar's buffers
// after committing them, so the compositor repaints each new one with the damage of the one
// before, only a part of it after a change of scale. Its shadow overlaps the window's edge and
// is drawn at 1 until the plugin learns the output's scale, shading the window's outermost
// pixels on a scale-2 output; repainted in part, a still window would keep that shade. Damaged
// whole, in surface units that any surface's size clips, the window is repainted under the
// frame as the frame is now.
void commitUnderFrame(wl_surface* surface);

// The application id the compositor finds the program's desktop entry, and so its icon, by:
// the program's file name, which is the entry's name.
const char* applicationId();

// What a window's styles allow its frame: no title bar at all without WS_CAPTION, minimising
// with WS_MINIMIZEBOX, resizing with WS_THICKFRAME; closing always.
void applyFrameStyle(libdecor_frame* frame, std::uint32_t style);

// The content size a configure asks for; 0 x 0 where the compositor leaves it to the window.
struct ContentSize {
    int width = 0;
    int height = 0;
};
ContentSize configuredContentSize(libdecor_configuration* configuration, libdecor_frame* frame);

// Lays the frame out around content of this size, acknowledging the configure (null: a change
// of the window's own). The window's next commit shows it. A new frame needs its size
// before anything else: libdecor's plugin draws the bar at every change of its properties.
void commitFrame(libdecor_frame* frame, int width, int height, libdecor_configuration* configuration);

}  // namespace platform::wayland
