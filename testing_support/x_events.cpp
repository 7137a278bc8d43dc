/*
 * Polls a connection's queue for one kind of event on one window, up to a timeout.
 */
#include "testing_support/x_events.h"

#include "testing_support/wait.h"

namespace testing_support {

std::optional<XEvent> waitForEvent(Display* display, Window window, int type,
                                   std::chrono::milliseconds timeout)
{
    XEvent event{};
    const bool arrived = waitUntil(
        [&] {
            // The round trip reads in whatever the server has already sent; the check then removes
            // the first match from the queue.
            XSync(display, False);
            return XCheckTypedWindowEvent(display, window, type, &event) != 0;
        },
        timeout, std::chrono::milliseconds(5));
    if (!arrived) {
        return std::nullopt;
    }
    return event;
}

}  // namespace testing_support
