// The input driver of a wlroots compositor (a private sway): the virtual keyboard and pointer
// through the compositor's own routing, focus and implicit grabs, and grim's picture of the
// output layout.
#pragma once

#include <memory>

#include "testing_support/input_driver.h"

namespace testing_support::wayland {

// Make it before the program under test starts: clients see the virtual devices appear.
std::unique_ptr<InputDriver> makeWaylandDriver();

}  // namespace testing_support::wayland
