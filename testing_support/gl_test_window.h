#pragma once

#include <string>

#include "platform/types.h"

namespace testing_support {

// A window of a given client size with a legacy OpenGL context made current
// on it through the platform layer, for tests of GL state and drawing. The
// window is shown; everything is released on destruction.
class GLTestWindow {
public:
    GLTestWindow(int width, int height, const char* title = "Lumora GL test");
    ~GLTestWindow();
    GLTestWindow(const GLTestWindow&) = delete;
    GLTestWindow& operator=(const GLTestWindow&) = delete;

    // False when a step failed; error() then names it.
    bool ok() const { return context_ != 0; }
    const std::string& error() const { return error_; }

    platform::WindowHandle window() const { return window_; }
    platform::DeviceContextHandle dc() const { return dc_; }
    platform::GLContextHandle context() const { return context_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Shows the back buffer.
    void swap() const;
    // Takes the window's waiting messages (paints, input) off the queue and dispatches them.
    void pumpMessages() const;

private:
    int width_;
    int height_;
    platform::WindowHandle window_ = 0;
    platform::DeviceContextHandle dc_ = 0;
    platform::GLContextHandle context_ = 0;
    std::string error_;
};

}  // namespace testing_support
