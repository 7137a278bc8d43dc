// One window system driven from outside as a person would: keys and the pointer injected, and
// what the screen shows read back. GUI cases are written once against this interface and built
// once per driver (lumora_add_driver_gtests): injection on the display-free backend
// (null_driver.cpp), XTest on an X server (xtest_driver.cpp), the virtual keyboard and pointer
// with grim on a wlroots compositor (wayland/wayland_driver.cpp), SendInput on Windows
// (tests/win32). What a window system cannot do is a capability the driver lacks, with its
// reason, and the cases that need it skip with that reason.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "testing_support/geometry.h"
#include "testing_support/image.h"
#include "testing_support/keys_and_buttons.h"

namespace testing_support {

enum class Capability {
    // Moving the pointer from a program (setCursorPos).
    WarpPointer,
    // A picture of the screen without the pointer drawn into it.
    PictureWithoutPointer,
    // Asking a window to close from outside it (closeWindow), as a window manager does.
    CloseRequest,
};

class InputDriver {
public:
    virtual ~InputDriver() = default;
    // The driver's name, for test output: "xtest", "wayland", "null".
    virtual const char* name() const = 0;
    // Empty when input can be driven; else what is missing (no XTest, no compositor...).
    virtual std::string problem() = 0;
    // Why this window system cannot do it; nothing when it can.
    virtual std::optional<std::string> lacks(Capability capability) const = 0;

    // The client area, in screen coordinates, of a top-level window with this title once the
    // window system shows it (and nothing when it does not within the time).
    virtual std::optional<Rect> findShownWindow(
        const std::string& title, std::chrono::milliseconds timeout = std::chrono::seconds(30)) = 0;
    // Whether the window shown with this title holds the keyboard focus.
    virtual bool hasKeyboardFocus(const std::string& title) = 0;
    // Waits until no window with this title shows (false when one still does at the timeout). A
    // window whose program has closed it may show until the window system next draws the screen,
    // and a driver that finds windows by their picture takes it for a new one with its looks.
    virtual bool windowGone(const std::string& title,
                            std::chrono::milliseconds timeout = std::chrono::seconds(30)) = 0;
    // Asks for the window with this title to close, as the window manager's close button does.
    virtual bool closeWindow(const std::string& title) = 0;
    // What the screen shows of this area; empty where the driver has no screen to read (the
    // display-free backend keeps its pictures itself: null::shownBoxes, a window's status bar).
    virtual Image grab(const Rect& area) = 0;
    // A point of the screen off every window, where the pointer hovers nothing.
    virtual Point offEveryWindow() = 0;

    // Keys by keysym (X11's and xkbcommon's numbers), with modifiers held around them.
    virtual bool keyPress(unsigned long keysym, unsigned modifiers = kNoModifier) = 0;
    virtual bool keyRelease(unsigned long keysym, unsigned modifiers = kNoModifier) = 0;
    // The pointer in screen coordinates; buttons by X11's numbers (kLeftButton...).
    virtual bool moveTo(int x, int y) = 0;
    virtual bool buttonPress(unsigned button) = 0;
    virtual bool buttonRelease(unsigned button) = 0;
    // Returns once all the input so far has caused is queued for this process's own windows, so
    // that what did not happen can be checked.
    virtual void settle() = 0;

    bool keyTap(unsigned long keysym, unsigned modifiers = kNoModifier)
    {
        return keyPress(keysym, modifiers) && keyRelease(keysym, modifiers);
    }
    bool click(int x, int y, unsigned button = kLeftButton)
    {
        return moveTo(x, y) && buttonPress(button) && buttonRelease(button);
    }
    // Press at (x0, y0), move to (x1, y1) in `steps` equal steps (at least one), release there.
    bool drag(int x0, int y0, int x1, int y1, unsigned button = kLeftButton, int steps = 10);
    bool moveOffEveryWindow()
    {
        const Point away = offEveryWindow();
        return moveTo(away.x, away.y);
    }
};

// The driver of the library this binary links (one of null_input_driver, xtest_input_driver,
// wayland_input_driver). The null driver installs its backend before the first platform call;
// make the Wayland one before the program under test starts, as clients see its devices appear.
std::unique_ptr<InputDriver> makeInputDriver();

}  // namespace testing_support
