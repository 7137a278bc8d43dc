/*
 * Runs the shared drag template over the driver's own virtual pointer calls.
 */
#include "testing_support/input_driver.h"

#include "testing_support/drag.h"

namespace testing_support {

bool InputDriver::drag(int x0, int y0, int x1, int y1, unsigned button, int steps)
{
    return dragWith(*this, x0, y0, x1, y1, button, steps);
}

}  // namespace testing_support
