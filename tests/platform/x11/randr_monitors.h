// Monitors of the test's X screen, defined through RandR as a desktop with
// several monitors has them. Free of Xlib's headers, so framework tests (whose
// globals clash with Xlib's names) can use it.
#pragma once

#include <vector>

#include "testing_support/geometry.h"
#include "testing_support/x_types.h"

namespace randr_test {

struct MonitorSpec {
    const char* name;
    testing_support::Rect area;
    bool primary;
};

// True when the server's RandR lists monitors (version 1.5).
bool hasMonitors(Display* display);

// Back to the server's own monitor: the screen's output, primary.
void clearMonitors(Display* display);

// Replaces the monitors by `monitors`. The first takes the screen's output, so
// the server lists no monitor of its own beside them; no output is primary,
// so only the monitors' own flags say which is.
bool defineMonitors(Display* display, const std::vector<MonitorSpec>& monitors);

}  // namespace randr_test
