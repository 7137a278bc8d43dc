/*
 * Wraps one Xlib connection that is opened in the constructor and closed in the destructor, and
 * answers questions about its default screen. The readiness check first reads a root property to
 * learn whether a window manager is present, then maps a small probe window until it is seen on
 * screen. Syncing with the platform pairs a round trip on this connection with one on the
 * connection of the code under test.
 */
#include "testing_support/x_connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/x11/error_trap.h"
#include "platform/x11/x11_platform.h"
#include "testing_support/wait.h"
#include "testing_support/window_lookup.h"

namespace testing_support {

XConnection::XConnection(const char* displayName) : display_(XOpenDisplay(displayName)) {}

XConnection::~XConnection()
{
    // A failed open leaves display_ null, and XCloseDisplay must not be given a null pointer.
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

Window XConnection::root() const
{
    return DefaultRootWindow(display_);
}

int XConnection::screenWidth() const
{
    return DisplayWidth(display_, DefaultScreen(display_));
}

int XConnection::screenHeight() const
{
    return DisplayHeight(display_, DefaultScreen(display_));
}

Atom XConnection::atom(const char* name) const
{
    return XInternAtom(display_, name, False);
}

bool XConnection::windowManagerRunning() const
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    platform::x11::ErrorTrap trap(display_);
    const int status = XGetWindowProperty(display_, root(), atom("_NET_SUPPORTING_WM_CHECK"), 0, 1, False,
                                          XA_WINDOW, &actualType, &actualFormat, &count, &remaining, &data);
    // A missing property also returns Success, but with type None and count 0, so the status alone
    // would not prove that anything is set.
    const bool present = status == Success && actualType == XA_WINDOW && count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return present;
}

bool XConnection::waitForWindowManager(std::chrono::milliseconds timeout) const
{
    if (!windowManagerRunning()) {
        return true;
    }
    const Window probe = XCreateSimpleWindow(display_, root(), 0, 0, 8, 8, 0, 0, 0);
    XStoreName(display_, probe, "testing_support probe");
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool shown = false;
    // The deadline is checked only between rounds, so the wait can overrun it by about one round;
    // a zero timeout maps nothing and gives false.
    while (!shown && std::chrono::steady_clock::now() < deadline) {
        // Mapping a window that is already mapped does nothing, so unmapping first makes each
        // round a fresh map request.
        XUnmapWindow(display_, probe);
        XMapWindow(display_, probe);
        XSync(display_, False);
        shown = waitUntil([&] { return isViewable(display_, probe); }, std::chrono::milliseconds(300));
    }
    XDestroyWindow(display_, probe);
    XSync(display_, False);
    return shown;
}

std::string displayName()
{
    const char* name = std::getenv("DISPLAY");
    return name != nullptr ? name : "";
}

void XConnection::syncWithPlatform() const
{
    // The server handles fake input before the next request, so after this round trip the
    // events it caused are queued for every client, in order with later replies.
    XSync(display_, False);
    // This sync has to come second: the events are queued for the platform's connection by then,
    // and Xlib reads them in ahead of the reply.
    if (platform::x11::DisplayState* platformDisplay = platform::x11::openedDisplayState())
        XSync(platformDisplay->display, False);
}

}  // namespace testing_support
