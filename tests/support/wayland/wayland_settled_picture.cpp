/*
 * Applies the general settling loop to grim's pictures of a screen area, optionally after waiting
 * for a first difference.
 */
#include "tests/support/wayland/wayland_settled_picture.h"

#include "testing_support/wait.h"
#include "tests/support/wayland/grim_screenshot.h"

namespace testing_support::wayland {

Image settledPicture(Rect area, const SettleOptions& options)
{
    SettleOptions paced = options;
    // Cleared on a copy, so a caller's frame watch is ignored here.
    paced.frames = nullptr;
    return testing_support::settledPicture([&] { return grabArea(area); }, paced);
}

Image pictureAfterChange(Rect area, const Image& before, const SettleOptions& options)
{
    // The result is ignored: without a change, settling still follows.
    waitUntil([&] { return differenceCount(grabArea(area), before) > 0; }, options.timeout,
              std::chrono::milliseconds(5));
    return settledPicture(area, options);
}

}  // namespace testing_support::wayland
