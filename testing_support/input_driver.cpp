#include "testing_support/input_driver.h"

namespace testing_support {

bool InputDriver::drag(int x0, int y0, int x1, int y1, unsigned button, int steps)
{
    if (steps < 1)
        steps = 1;
    if (!moveTo(x0, y0) || !buttonPress(button))
        return false;
    bool ok = true;
    for (int i = 1; i <= steps; ++i) {
        const Point p = stepTowards({x0, y0}, {x1, y1}, i, steps);
        ok = moveTo(p.x, p.y) && ok;
    }
    return buttonRelease(button) && ok;
}

}  // namespace testing_support
