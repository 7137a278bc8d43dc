// What the queue suites share: one logging top-level window (made by each suite's SetUp), a
// child of it on demand, and after each case no hook, no capture, no window and an empty queue.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "tests/platform/message_log.h"

namespace platform_test {

class QueueFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        setMessageHook(nullptr);
        platform::releaseCapture();
        if (platform::isWindow(window_))
            platform::destroyWindow(window_);
        drainQueue();
    }
    // A visible child of the window, its creation's messages handled.
    platform::WindowHandle child(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                 std::uint32_t id)
    {
        const platform::WindowHandle made =
            platform::createWindow(0, loggingClass(), "", platform::WS_CHILD | platform::WS_VISIBLE, x, y,
                                   width, height, window_, id, nullptr);
        pumpPending();
        return made;
    }
    platform::WindowHandle window_ = 0;
};

}  // namespace platform_test
