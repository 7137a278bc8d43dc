/*
 * Polls grabs of the outputs until they settle, optionally first waiting for a change.
 */
#include "testing_support/wayland/wayland_settled_picture.h"

#include "testing_support/wait.h"
#include "testing_support/wayland/grim_screenshot.h"

namespace testing_support::wayland {

Image settledPicture(Rect area, const SettleOptions& options, int scale)
{
    SettleOptions paced = options;
    paced.frames = nullptr;
    return testing_support::settledPicture([&] { return grabArea(area, scale); }, paced);
}

Image pictureAfterChange(Rect area, const Image& before, const SettleOptions& options, int scale)
{
    // The first differing grab may catch a half-drawn change, so settling follows, also after a
    // timeout; each stage gets the full `options.timeout`.
    waitUntil([&] { return differenceCount(grabArea(area, scale), before) > 0; }, options.timeout,
              std::chrono::milliseconds(5));
    return settledPicture(area, options, scale);
}

}  // namespace testing_support::wayland
