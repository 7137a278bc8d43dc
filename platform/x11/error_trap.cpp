// X protocol errors and the loss of the connection.
//
// Requests that may fail (window, shape and GLX creation) run inside an
// ErrorTrap, which records the error for its owner to test. An error outside
// any trap is reported on stderr and the program goes on, as Xlib's default
// handler would not. A lost connection cannot be recovered from: the process
// ends with a message instead of hanging or dying silently.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

ErrorTrap* gCurrentTrap = nullptr;

}  // namespace

int connectionLost(Display* display)
{
    std::fprintf(stderr, "lumora: lost the connection to the X display \"%s\"\n", DisplayString(display));
    std::fflush(stderr);
    _exit(1);
}

int recordError(Display* display, XErrorEvent* event)
{
    if (gCurrentTrap != nullptr) {
        if (gCurrentTrap->errorCode_ == 0)
            gCurrentTrap->errorCode_ = event->error_code;
        return 0;
    }
    char text[256] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "lumora: X error: %s (request %d.%d)\n", text, event->request_code,
                 event->minor_code);
    return 0;
}

void installErrorHandlers()
{
    XSetErrorHandler(recordError);
    XSetIOErrorHandler(connectionLost);
}

ErrorTrap::ErrorTrap()
{
    if (DisplayState* s = openedDisplayState())
        XSync(s->display, False);
    previous_ = gCurrentTrap;
    gCurrentTrap = this;
}

ErrorTrap::~ErrorTrap()
{
    if (DisplayState* s = openedDisplayState())
        XSync(s->display, False);
    gCurrentTrap = previous_;
}

bool ErrorTrap::failed()
{
    if (DisplayState* s = openedDisplayState())
        XSync(s->display, False);
    return errorCode_ != 0;
}

std::string ErrorTrap::errorText() const
{
    DisplayState* s = openedDisplayState();
    if (errorCode_ == 0 || s == nullptr)
        return {};
    char text[256] = {};
    XGetErrorText(s->display, errorCode_, text, sizeof text);
    return text;
}

}  // namespace platform::x11
