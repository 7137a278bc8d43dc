#pragma once

#include <chrono>
#include <thread>

namespace testing_support {

// Polls `predicate` until it holds or the timeout passes; the result is the predicate's last
// answer, so a test can assert on it directly. The predicate always runs at least once.
template <typename Predicate>
bool waitUntil(Predicate&& predicate, std::chrono::milliseconds timeout = std::chrono::seconds(30),
               std::chrono::milliseconds interval = std::chrono::milliseconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (predicate()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return predicate();
        }
        std::this_thread::sleep_for(interval);
    }
}

}  // namespace testing_support
