#pragma once

#include "testing_support/x_types.h"

#include <chrono>
#include <functional>

#include "testing_support/image.h"

namespace testing_support {

class FrameWatch;

struct SettleOptions {
    // What a finished picture shows (e.g. "mostly the scene's black"); anything, when empty.
    std::function<bool(const Image&)> ready;
    // When given, grabs are at least one drawn frame apart, so a slow program cannot look
    // settled between two of its frames; otherwise they are `interval` apart.
    FrameWatch* frames = nullptr;
    std::chrono::milliseconds interval{50};
    // Grabs in a row that must each equal the one before.
    int agreeing = 3;
    std::chrono::milliseconds timeout{30000};
};

// The window's client area as the screen shows it once the picture has settled: `agreeing`
// grabs in a row are ready and equal to the one before. At the timeout, the last grab.
Image settledPicture(Display* display, Window window, const SettleOptions& options = {});
// The same for pictures from elsewhere (another window system's screenshots): `grab` takes one.
Image settledPicture(const std::function<Image()>& grab, const SettleOptions& options);

// For a window painted once, such as a dialog: ready when more than its background (the colour
// of its top-left pixel) shows.
SettleOptions paintedOnce();

}  // namespace testing_support
