/*
 * Lets the conformance tests drive input through XTest; the caller owns the driver.
 */
#include "testing_support/xtest_driver.h"
#include "tests/platform/conformance/input_driver.h"

std::unique_ptr<testing_support::InputDriver> platform_test::makeInputDriver()
{
    return testing_support::makeXTestDriver();
}
