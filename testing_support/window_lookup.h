#pragma once

#include "testing_support/x_types.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "testing_support/geometry.h"

namespace testing_support {

// The window's title: _NET_WM_NAME (UTF-8) when set, else WM_NAME; empty when it has neither
// or no longer exists.
std::string windowTitle(Display* display, Window window);

// Walks the whole window tree (a window manager reparents clients into frames) for a window
// whose title equals `title`, polling until it appears or the timeout passes.
std::optional<Window> findWindowByTitle(Display* display, const std::string& title,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(30));

// Every window in the tree with that title, found in one walk, without waiting.
std::vector<Window> windowsWithTitle(Display* display, const std::string& title);

// The client area in root coordinates.
std::optional<Rect> clientGeometry(Display* display, Window window);

// The outermost ancestor below the root: the window manager's frame, or the window itself
// when nothing frames it.
Window frameWindow(Display* display, Window window);

// The frame's rectangle (including its border) in root coordinates.
std::optional<Rect> frameGeometry(Display* display, Window window);

// map_state == IsViewable: mapped, and so are all its ancestors.
bool isViewable(Display* display, Window window);
// map_state != IsUnmapped.
bool isMapped(Display* display, Window window);
// The window still exists on the server.
bool windowExists(Display* display, Window window);

// Atom names of _NET_WM_STATE (e.g. "_NET_WM_STATE_FULLSCREEN"); empty when unset.
std::vector<std::string> netWmState(Display* display, Window window);

// Atom names of _NET_WM_WINDOW_TYPE.
std::vector<std::string> netWmWindowType(Display* display, Window window);

// Atom names of _NET_WM_ALLOWED_ACTIONS, which a window manager sets (e.g. "_NET_WM_ACTION_CLOSE").
std::vector<std::string> netWmAllowedActions(Display* display, Window window);

// WM_TRANSIENT_FOR, or None when unset.
Window transientFor(Display* display, Window window);

// WM_NORMAL_HINTS min and max size, when both are set (a fixed-size window has them equal).
struct SizeLimits {
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
};
std::optional<SizeLimits> sizeLimits(Display* display, Window window);

// The window that has the keyboard focus (XGetInputFocus), or None.
Window focusedWindow(Display* display);

}  // namespace testing_support
