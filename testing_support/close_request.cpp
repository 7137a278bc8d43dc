/*
 * Sends the two X client messages that ask for a window to be closed: one to the root window for
 * the window manager, one straight to the window.
 */
#include "testing_support/close_request.h"

#include <X11/Xlib.h>

#include "testing_support/window_manager_requests.h"

namespace testing_support {

void requestCloseThroughWindowManager(Display* display, Window window)
{
    sendRootRequest(display, window, "_NET_CLOSE_WINDOW", CurrentTime, 2 /* source: a pager */);
}

void sendDeleteWindow(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // XSendEvent only queues the request in Xlib; the sync gets it to the server before the test
    // goes on.
    XSync(display, False);
}

}  // namespace testing_support
