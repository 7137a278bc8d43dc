// The input the conformance cases give, as a person would, through one driver per build: the
// display-free backend's injection, XTest on an X server, or SendInput on Windows. The cases are
// written once against this interface (queue_conformance_test.cpp).
#pragma once

#include <memory>

#include "platform/types.h"

namespace platform_test {

enum class PointerButton { Left, Right };

class InputDriver {
public:
    virtual ~InputDriver() = default;
    // False when this build's input cannot be driven (no XTest, no window manager to wait for).
    virtual bool ready() = 0;
    // Returns once the window system shows the window, so that input reaches it.
    virtual bool waitUntilShown(platform::WindowHandle window) = 0;
    // Screen coordinates.
    virtual void moveTo(int x, int y) = 0;
    virtual void press(PointerButton button) = 0;
    virtual void release(PointerButton button) = 0;

    // Keys by virtual key: letters, digits, VK_SPACE, VK_ESCAPE, VK_RETURN, VK_F4, and the
    // modifiers VK_SHIFT and VK_MENU, pressed and released like any other key.
    virtual void keyPress(int virtualKey) = 0;
    virtual void keyRelease(int virtualKey) = 0;

    void keyTap(int virtualKey)
    {
        keyPress(virtualKey);
        keyRelease(virtualKey);
    }
    void click(int x, int y)
    {
        moveTo(x, y);
        press(PointerButton::Left);
        release(PointerButton::Left);
    }
};

// The driver this test binary is built with (each driver's file defines it); it chooses the
// backend it drives before the first platform call.
std::unique_ptr<InputDriver> makeInputDriver();

}  // namespace platform_test
