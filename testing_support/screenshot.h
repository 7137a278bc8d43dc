#pragma once

#include "testing_support/x_types.h"

#include <optional>

#include "testing_support/geometry.h"
#include "testing_support/image.h"

namespace testing_support {

// Screen contents as a person sees them, read from the root window (XGetImage; 24- and 32-bit
// TrueColor). The rectangle is clipped to the screen; the image's origin is its top-left corner
// on the screen. Empty when nothing of it lies on the screen or the visual is unsupported.
Image grabScreen(Display* display);
Image grabRect(Display* display, Rect rect);

// The window's client area as it shows on the screen (covering windows included).
Image grabWindow(Display* display, Window window);

}  // namespace testing_support
