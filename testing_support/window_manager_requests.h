#pragma once

#include "testing_support/x_types.h"

namespace testing_support {

// What a task bar asks of the window manager for another client's window: minimise it
// (WM_CHANGE_STATE to IconicState, XIconifyWindow), and bring it back and give it the keyboard
// (_NET_ACTIVE_WINDOW from a pager). Without a window manager nobody acts on either.
void minimiseThroughWindowManager(Display* display, Window window);
void activateThroughWindowManager(Display* display, Window window);

// A client message of `type` about `window` to the root, where the window manager takes
// requests from pagers and task bars (EWMH), with the first two data fields.
void sendRootRequest(Display* display, Window window, const char* type, long first, long second);

// Makes Xlib safe for connections used from more threads than one; must come before any other
// Xlib call of the process. False when Xlib cannot.
bool initializeXThreads();

}  // namespace testing_support
