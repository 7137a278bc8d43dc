// The properties a top-level window tells the window manager about itself by: its title,
// its EWMH window type and its Motif hints. Shared by the program's windows and the
// message box, which has a display connection of its own.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace platform::x11 {

// _MOTIF_WM_HINTS: what the window manager lets the user do with the window (functions)
// and what its frame shows (decorations), each read only when its flag is set.
struct MotifWmHints {
    unsigned long flags = 0;
    unsigned long functions = 0;
    unsigned long decorations = 0;
    long inputMode = 0;
    unsigned long status = 0;
};

namespace motif {
constexpr unsigned long kHintsFunctions = 1;
constexpr unsigned long kHintsDecorations = 2;

constexpr unsigned long kFunctionResize = 2;
constexpr unsigned long kFunctionMove = 4;
constexpr unsigned long kFunctionMinimize = 8;
constexpr unsigned long kFunctionMaximize = 16;
constexpr unsigned long kFunctionClose = 32;

constexpr unsigned long kDecorBorder = 2;
constexpr unsigned long kDecorResize = 4;
constexpr unsigned long kDecorTitle = 8;
constexpr unsigned long kDecorMenu = 16;
constexpr unsigned long kDecorMinimize = 32;
constexpr unsigned long kDecorMaximize = 64;
}  // namespace motif

void setMotifWmHints(Display* display, ::Window window, const MotifWmHints& hints);

// _NET_WM_WINDOW_TYPE, one type given by its atom name ("_NET_WM_WINDOW_TYPE_DIALOG").
void setWindowType(Display* display, ::Window window, const char* type);

// The title (UTF-8) as _NET_WM_NAME and _NET_WM_ICON_NAME, and as WM_NAME and WM_ICON_NAME
// for window managers that know only those.
void setWindowTitle(Display* display, ::Window window, const std::string& title);

}  // namespace platform::x11
