#pragma once

#include <X11/Xlib.h>

namespace testing_support {

// Swallows X errors raised on one connection for its lifetime (windows may vanish while a test
// walks the tree). Errors on other connections still reach the handler that was installed before.
// Not for use from several threads at once: Xlib's error handler is process-wide.
class ScopedErrorTrap {
public:
    explicit ScopedErrorTrap(Display* display);
    ~ScopedErrorTrap();
    ScopedErrorTrap(const ScopedErrorTrap&) = delete;
    ScopedErrorTrap& operator=(const ScopedErrorTrap&) = delete;

    // Syncs, then tells whether any error arrived on the trapped connection so far.
    bool failed();

private:
    Display* display_;
    ScopedErrorTrap* outer_;
    XErrorHandler previous_;
    int errorCount_ = 0;

    static int handle(Display* display, XErrorEvent* event);
};

}  // namespace testing_support
