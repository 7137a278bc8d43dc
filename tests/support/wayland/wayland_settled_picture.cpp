#include "tests/support/wayland/wayland_settled_picture.h"

#include <thread>

#include "tests/support/wait.h"
#include "tests/support/wayland/grim_screenshot.h"

namespace testing_support::wayland {

Image settledPicture(Rect area, const SettleOptions& options)
{
    Image last = grabArea(area);
    int agreeing = 0;
    waitUntil(
        [&] {
            std::this_thread::sleep_for(options.interval);
            Image next = grabArea(area);
            const bool ready = !next.empty() && (!options.ready || options.ready(next));
            agreeing = ready && differenceCount(next, last) == 0 ? agreeing + 1 : 0;
            last = std::move(next);
            return agreeing >= options.agreeing;
        },
        options.timeout, std::chrono::milliseconds(0));
    return last;
}

Image pictureAfterChange(Rect area, const Image& before, const SettleOptions& options)
{
    waitUntil([&] { return differenceCount(grabArea(area), before) > 0; }, options.timeout,
              std::chrono::milliseconds(5));
    return settledPicture(area, options);
}

}  // namespace testing_support::wayland
