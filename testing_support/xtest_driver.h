// The input driver of an X server: XTest input through the server's own routing, grabs and
// window manager, and the root window's picture.
#pragma once

#include <memory>

#include "testing_support/input_driver.h"

namespace testing_support {

std::unique_ptr<InputDriver> makeXTestDriver();

}  // namespace testing_support
