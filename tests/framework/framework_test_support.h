// Helpers shared by the framework's GUI tests: a clean input state and a pump that
// runs until the framework's state shows what a test waits for.
#pragma once

#include <algorithm>
#include <chrono>
#include <iterator>

#include "framework/Lumora.h"
#include "testing_support/wait.h"

namespace framework_test {

inline void resetInputState()
{
    std::fill(std::begin(SetKey), std::end(SetKey), 0);
    LeftMouseDown = RightMouseDown = LeftMouseDown2 = RightMouseDown2 = false;
    MouseFree = false;
    XCoord = YCoord = ZCoord = 0;
    SetMX = SetMY = SetOMX = SetOMY = 0;
    XRot = YRot = XRot2 = YRot2 = 0.0f;
    Depth = Depth2 = 0.0f;
    MSpeed = 0;
}

// Calls SetGLMsg, one message at a time, until `done` holds or the timeout passes.
template <typename Predicate>
bool pumpUntil(Predicate&& done, std::chrono::milliseconds timeout = std::chrono::seconds(30))
{
    return testing_support::waitUntil(
        [&] {
            for (int i = 0; i < 64 && !done(); ++i) SetGLMsg();
            return done();
        },
        timeout, std::chrono::milliseconds(2));
}

// Handles every waiting message, so a test starts from an empty queue.
inline void drainMessages()
{
    platform::Message message;
    for (int i = 0; i < 10000 && platform::peekMessage(&message, 0, 0, 0, platform::PM_NOREMOVE); ++i)
        SetGLMsg();
}

}  // namespace framework_test
