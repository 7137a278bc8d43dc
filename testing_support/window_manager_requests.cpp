/*
 * Sends requests about a window to the window manager over the caller's own connection and syncs,
 * so the server has processed each one on return; the window manager may still act later.
 */
#include "testing_support/window_manager_requests.h"

#include <X11/Xlib.h>

namespace testing_support {

void minimiseThroughWindowManager(Display* display, Window window)
{
    XIconifyWindow(display, window, DefaultScreen(display));
    XSync(display, False);
}

void activateThroughWindowManager(Display* display, Window window)
{
    sendRootRequest(display, window, "_NET_ACTIVE_WINDOW", 2 /* source: a pager */, CurrentTime);
}

// XSendEvent copies the event, so a local suffices; zero-initialising it leaves the remaining
// three data fields at 0.
void sendRootRequest(Display* display, Window window, const char* type, long first, long second)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    // Format 32 makes Xlib read the data as longs, matching data.l.
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask,
               &event);
    XSync(display, False);
}

bool initializeXThreads()
{
    return XInitThreads() != 0;
}

}  // namespace testing_support
