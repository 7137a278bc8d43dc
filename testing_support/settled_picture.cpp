/*
 * Takes pictures repeatedly until enough of them in a row are ready and unchanged, then returns
 * the last one. The window overload only supplies grabWindow as the source; the loop runs on
 * waitUntil, with pace spacing the grabs.
 */
#include "testing_support/settled_picture.h"

#include <thread>

#include "testing_support/frame_watch.h"
#include "testing_support/screenshot.h"
#include "testing_support/wait.h"

namespace testing_support {

namespace {

// Waits for the next grab: one more frame drawn, or the interval.
void pace(const SettleOptions& options)
{
    if (options.frames != nullptr && options.frames->ok()) {
        options.frames->waitForFrames(1, options.timeout);
    } else {
        std::this_thread::sleep_for(options.interval);
    }
}

}  // namespace

Image settledPicture(Display* display, Window window, const SettleOptions& options)
{
    return settledPicture([&] { return grabWindow(display, window); }, options);
}

Image settledPicture(const std::function<Image()>& grab, const SettleOptions& options)
{
    Image last = grab();
    int agreeing = 0;
    waitUntil(
        [&] {
            pace(options);
            Image next = grab();
            const bool ready = !next.empty() && (!options.ready || options.ready(next));
            // One unready, empty or differing grab restarts the count. With agreeing at 3, grabs
            // A, B, B, B, B count 0, 1, 2, 3 and end the wait.
            agreeing = ready && differenceCount(next, last) == 0 ? agreeing + 1 : 0;
            last = std::move(next);
            return agreeing >= options.agreeing;
        },
        options.timeout, std::chrono::milliseconds(0));
    // The polling interval above is zero because pace already does the waiting.
    return last;
}

SettleOptions paintedOnce()
{
    SettleOptions options;
    // Reading pixel (0, 0) needs a non-empty image, which settledPicture checks before it calls
    // ready.
    options.ready = [](const Image& image) {
        return countPixels(image, notNear(image.pixel(0, 0), 8)) > 100;
    };
    return options;
}

}  // namespace testing_support
