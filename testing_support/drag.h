// A drag as a person makes it, for every kind of input that moves the pointer and presses its
// buttons (XTestInput, WaylandInput, InputDriver): press at (x0, y0), move to (x1, y1) in
// `steps` equal steps (at least one), release there.
#pragma once

#include "testing_support/geometry.h"

namespace testing_support {

template <class Input>
bool dragWith(Input& input, int x0, int y0, int x1, int y1, unsigned button, int steps)
{
    if (steps < 1)
        steps = 1;
    if (!input.moveTo(x0, y0) || !input.buttonPress(button))
        return false;
    bool ok = true;
    for (int i = 1; i <= steps; ++i) {
        const Point p = stepTowards({x0, y0}, {x1, y1}, i, steps);
        ok = input.moveTo(p.x, p.y) && ok;
    }
    return input.buttonRelease(button) && ok;
}

}  // namespace testing_support
