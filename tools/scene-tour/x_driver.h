// What the tour needs of the X server: finding the program's windows by title, reading
// the screen as a person sees it, and typing and moving the mouse through XTest.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/x11/error_trap.h"
#include "tools/scene-tour/png_writer.h"

namespace scene_tour {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class XDriver {
public:
    // Opens $DISPLAY; check ok() (it is false also when the server lacks XTest).
    XDriver();
    ~XDriver();
    XDriver(const XDriver&) = delete;
    XDriver& operator=(const XDriver&) = delete;

    bool ok() const { return display_ != nullptr && xtest_; }
    const std::string& problem() const { return problem_; }

    // A viewable window with this title anywhere in the tree, polling until the timeout.
    std::optional<Window> findWindow(const std::string& title, std::chrono::milliseconds timeout);
    bool windowExists(Window window);
    // The window's area in root coordinates.
    std::optional<ScreenRect> area(Window window);

    // The screen inside `rect`, clipped to the screen (24/32-bit TrueColor only).
    RgbImage grab(ScreenRect rect);

    bool key(KeySym key, bool press);
    bool tap(KeySym key);
    void moveTo(int x, int y);
    void button(unsigned button, bool press);
    // Press at (x0, y0), move in small steps to (x1, y1) with a pause per step, release.
    void drag(unsigned button, int x0, int y0, int x1, int y1, int steps, std::chrono::milliseconds pause);

private:
    std::optional<Window> searchTree(Window window, const std::string& title);
    std::string title(Window window);

    Display* display_ = nullptr;
    std::optional<platform::x11::ErrorTrap> errorTrap_;
    bool xtest_ = false;
    std::string problem_;
};

}  // namespace scene_tour
