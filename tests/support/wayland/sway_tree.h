#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "testing_support/geometry.h"

namespace testing_support::wayland {

// A top-level window as the compositor (sway, through swaymsg) shows it: there is no other
// way to learn a Wayland window's place from outside.
struct SwayWindow {
    long id = 0;
    std::string title;
    std::string appId;
    int pid = 0;
    // Where its surface shows, in the output layout's coordinates.
    Rect area;
    std::string output;
    bool fullScreen = false;
    bool focused = false;
};

struct SwayOutput {
    std::string name;
    Rect area;
};

// What swaymsg reports now; empty when it cannot be asked.
std::vector<SwayWindow> swayWindows();
std::vector<SwayOutput> swayOutputs();

// Top-levels with exactly this title.
std::vector<SwayWindow> windowsWithTitle(const std::string& title);
// Waits for a top-level with the title to show; nullopt at the timeout.
std::optional<SwayWindow> findWindowByTitle(const std::string& title,
                                            std::chrono::milliseconds timeout = std::chrono::seconds(30));
// The window's state now (by its id); nullopt once it is gone.
std::optional<SwayWindow> windowById(long id);

}  // namespace testing_support::wayland
