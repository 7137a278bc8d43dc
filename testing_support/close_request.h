#pragma once

#include "testing_support/x_types.h"

namespace testing_support {

// Asks the window manager to close the window, as a pager or task bar does: a
// _NET_CLOSE_WINDOW client message to the root window. Without a window manager nobody acts on it.
void requestCloseThroughWindowManager(Display* display, Window window);

// What a window manager sends a client whose close box was clicked: a WM_PROTOCOLS client
// message carrying WM_DELETE_WINDOW, sent straight to the window.
void sendDeleteWindow(Display* display, Window window);

}  // namespace testing_support
