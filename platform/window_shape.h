// Shaped windows: a window's visible and clickable area cut to a union of rectangles.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace platform {

// Sets both the drawn shape and the input shape of a window to the union of `count` rectangles
// in its client coordinates (none: nothing of the window shows or takes input). Pointer input
// over a cut-away part goes to whatever lies below. False for an unknown window, and when the
// server lacks the Shape extension: the window then stays rectangular.
bool setWindowShape(WindowHandle window, const Rect* rects, std::size_t count);

}  // namespace platform
