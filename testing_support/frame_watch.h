#pragma once

#include "testing_support/x_types.h"

#include <chrono>

namespace testing_support {

// Counts what a client draws into a window (a GL window's every buffer swap is one drawing),
// through the X Damage extension, so a test can wait for frames drawn after its input instead
// of for a time. Drawings that arrive between two reads count once: the count never runs
// ahead of the frames drawn, so waiting for N of them waits for at least N frames.
class FrameWatch {
public:
    FrameWatch(Display* display, Window window);
    ~FrameWatch();
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    // False when the server lacks the Damage extension or the window is gone.
    bool ok() const { return damage_ != 0; }

    // Drawings seen so far.
    long frames();

    // Waits until `count` drawings more than `since` have been seen; false at the timeout.
    bool waitForFrames(long since, long count, std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // The same, counted from now.
    bool waitForFrames(long count, std::chrono::milliseconds timeout = std::chrono::seconds(30));

private:
    Display* display_;
    unsigned long damage_ = 0;
    int eventBase_ = 0;
    long frames_ = 0;
};

}  // namespace testing_support
