// The one trap for X protocol errors, for the platform, its message box, and
// the programs and tests that drive an X server.
//
// Xlib's error handler is process-wide and its default ends the program.
// While a trap lives, errors of its connection are recorded in it instead of
// being reported; traps nest, the innermost trap of a connection taking its
// errors, and a trap on one connection never sees another's. An error no trap
// takes is written to stderr, each kind (error, request) once and then only
// at every power of ten of its count, and the program goes on.
// Not for several threads at once.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace platform::x11 {

class ErrorTrap {
public:
    // A trap on the platform's own connection (a trap of nothing while it is closed).
    ErrorTrap();
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Syncs with the server and tells whether an error arrived since the trap
    // was set.
    bool failed();
    int errorCode() const { return errorCode_; }
    int errorCount() const { return errorCount_; }
    // XGetErrorText of the first recorded error ("" when none).
    std::string errorText() const;

    // Makes Xlib call the trap's handler (done by every trap, and by the
    // platform when it opens its connection).
    static void install();

private:
    static int handle(Display* display, XErrorEvent* event);

    Display* display_ = nullptr;
    ErrorTrap* outer_ = nullptr;
    int errorCode_ = 0;
    int errorCount_ = 0;
};

// The text Xlib gives an error code of a connection.
std::string errorText(Display* display, int errorCode);

}  // namespace platform::x11
