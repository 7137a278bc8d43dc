/*
 * Traps nest as a stack: innermostTrap is the top and outer_ links to the next one. An X error is
 * counted by the nearest trap on its display, or else goes to the handler the outermost trap
 * replaced, so traps must end in reverse order of creation.
 */
#include "tests/support/x_error_trap.h"

namespace testing_support {

namespace {
ScopedErrorTrap* innermostTrap = nullptr;
}

ScopedErrorTrap::ScopedErrorTrap(Display* display)
    : display_(display), outer_(innermostTrap), previous_(nullptr)
{
    // Errors of earlier requests still go to the old handler.
    XSync(display_, False);
    previous_ = XSetErrorHandler(&ScopedErrorTrap::handle);
    innermostTrap = this;
}

ScopedErrorTrap::~ScopedErrorTrap()
{
    XSync(display_, False);
    innermostTrap = outer_;
    XSetErrorHandler(previous_);
}

bool ScopedErrorTrap::failed()
{
    XSync(display_, False);
    return errorCount_ > 0;
}

int ScopedErrorTrap::handle(Display* display, XErrorEvent* event)
{
    for (ScopedErrorTrap* trap = innermostTrap; trap != nullptr; trap = trap->outer_) {
        if (trap->display_ == display) {
            ++trap->errorCount_;
            return 0;
        }
    }
    // An inner trap's previous_ is normally handle itself, and calling that would recurse.
    ScopedErrorTrap* outermost = innermostTrap;
    while (outermost != nullptr && outermost->outer_ != nullptr) {
        outermost = outermost->outer_;
    }
    if (outermost != nullptr && outermost->previous_ != nullptr) {
        return outermost->previous_(display, event);
    }
    return 0;
}

}  // namespace testing_support
