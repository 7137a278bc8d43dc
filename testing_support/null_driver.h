// The input driver of the display-free backend: injected events, which wait as native ones do
// until the queue next looks. It installs the backend and starts it from nothing.
#pragma once

#include <memory>

#include "testing_support/input_driver.h"

namespace testing_support {

std::unique_ptr<InputDriver> makeNullDriver();

}  // namespace testing_support
