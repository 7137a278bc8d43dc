// X protocol errors and the loss of the connection.
//
// Requests that may fail (window, shape and GLX creation) run inside an
// ErrorTrap, which records the error for its owner to test. An error outside
// any trap is reported on stderr and the program goes on, as Xlib's default
// handler would not; a request that fails every frame says so only now and
// then. A lost connection cannot be recovered from: the process ends with a
// message instead of hanging or dying silently.
#include "platform/x11/error_trap.h"

#include <unistd.h>

#include <cstdio>

#include "platform/x11/x11_platform.h"
#include "platform/x11/x11_state.h"

namespace platform::x11 {
namespace {

bool isPowerOfTen(unsigned long n)
{
    while (n >= 10 && n % 10 == 0) n /= 10;
    return n == 1;
}

void report(Display* display, const XErrorEvent& event)
{
    std::vector<ReportedError>& reported = state().reportedErrors;
    ReportedError* seen = nullptr;
    for (ReportedError& r : reported)
        if (r.errorCode == event.error_code && r.requestCode == event.request_code &&
            r.minorCode == event.minor_code)
            seen = &r;
    if (seen == nullptr) {
        reported.push_back(ReportedError{event.error_code, event.request_code, event.minor_code, 0});
        seen = &reported.back();
    }
    ++seen->count;
    if (!isPowerOfTen(seen->count))
        return;
    const std::string text = errorText(display, event.error_code);
    if (seen->count == 1)
        std::fprintf(stderr, "lumora: X error: %s (request %d.%d)\n", text.c_str(), event.request_code,
                     event.minor_code);
    else
        std::fprintf(stderr, "lumora: X error: %s (request %d.%d), %lu times so far\n", text.c_str(),
                     event.request_code, event.minor_code, seen->count);
}

}  // namespace

int connectionLost(Display* display)
{
    std::fprintf(stderr, "lumora: lost the connection to the X display \"%s\"\n", DisplayString(display));
    std::fflush(stderr);
    _exit(1);
}

std::string errorText(Display* display, int errorCode)
{
    char text[256] = {};
    XGetErrorText(display, errorCode, text, sizeof text);
    return text;
}

void ErrorTrap::install()
{
    XSetErrorHandler(&ErrorTrap::handle);
}

int ErrorTrap::handle(Display* display, XErrorEvent* event)
{
    for (ErrorTrap* trap = state().innermostTrap; trap != nullptr; trap = trap->outer_) {
        if (trap->display_ == display) {
            if (trap->errorCode_ == 0)
                trap->errorCode_ = event->error_code;
            ++trap->errorCount_;
            return 0;
        }
    }
    report(display, *event);
    return 0;
}

void installErrorHandlers()
{
    ErrorTrap::install();
    XSetIOErrorHandler(connectionLost);
}

ErrorTrap::ErrorTrap() : ErrorTrap(openedDisplayState() != nullptr ? openedDisplayState()->display : nullptr)
{
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(state().innermostTrap)
{
    if (display_ == nullptr)
        return;
    // Errors of requests made before the trap are not its own.
    XSync(display_, False);
    install();
    state().innermostTrap = this;
}

ErrorTrap::~ErrorTrap()
{
    if (display_ == nullptr)
        return;
    XSync(display_, False);
    state().innermostTrap = outer_;
}

bool ErrorTrap::failed()
{
    if (display_ != nullptr)
        XSync(display_, False);
    return errorCode_ != 0;
}

std::string ErrorTrap::errorText() const
{
    if (errorCode_ == 0 || display_ == nullptr)
        return {};
    return x11::errorText(display_, errorCode_);
}

}  // namespace platform::x11
