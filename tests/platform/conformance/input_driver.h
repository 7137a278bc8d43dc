// The driver the conformance cases run with in this test binary (each driver's file here defines
// it): the display-free backend's injection, XTest on an X server, the virtual keyboard and
// pointer on a Wayland compositor, or SendInput on Windows (tests/win32). It chooses the backend
// it drives before the first platform call. The cases are written once against the interface
// (testing_support/input_driver.h).
#pragma once

#include <memory>

#include "testing_support/input_driver.h"

namespace platform_test {

std::unique_ptr<testing_support::InputDriver> makeInputDriver();

}  // namespace platform_test
