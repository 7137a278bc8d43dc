// The input driver of an X server: XTest input through the server's own routing, grabs and
// window manager, and the root window's picture.
#include "testing_support/input_driver.h"

#include <X11/Xlib.h>

#include "testing_support/close_request.h"
#include "testing_support/screenshot.h"
#include "testing_support/wait.h"
#include "testing_support/window_lookup.h"
#include "testing_support/x_connection.h"
#include "testing_support/xtest_input.h"

namespace testing_support {
namespace {

// Joins one X connection to the XTest input sent over it. Windows are looked up by title again in
// each call and no handle is kept, so a window that was closed and reopened under the same title
// is found anew.
class XTestDriver : public InputDriver {
public:
    XTestDriver() : input_(x_.display()) {}
    const char* name() const override { return "xtest"; }
    std::string problem() override
    {
        // The order gives the right reason: without a display `available()` is false too, which
        // would read as a missing extension. The window manager comes last because that check can
        // wait.
        if (!x_.ok())
            return "no X display";
        if (!input_.available())
            return "the X server lacks XTest";
        if (!x_.waitForWindowManager())
            return "the window manager never handled a window";
        return {};
    }
    std::optional<std::string> lacks(Capability) const override { return std::nullopt; }

    std::optional<Rect> findShownWindow(const std::string& title, std::chrono::milliseconds timeout) override
    {
        const std::optional<Window> window = findWindowByTitle(x_.display(), title, timeout);
        if (!window)
            return std::nullopt;
        std::optional<Rect> area;
        // A window can be found by title before it is mapped. Each poll reads the rectangle
        // afresh, so the one returned comes from the same poll that saw the window viewable.
        if (!waitUntil([&] {
                area = clientGeometry(x_.display(), *window);
                return area && isViewable(x_.display(), *window);
            }))
            return std::nullopt;
        return area;
    }
    bool hasKeyboardFocus(const std::string& title) override
    {
        const std::optional<Window> window =
            findWindowByTitle(x_.display(), title, std::chrono::milliseconds(0));
        return window && focusedWindow(x_.display()) == *window;
    }
    bool windowGone(const std::string& title, std::chrono::milliseconds timeout) override
    {
        return waitUntil(
            [&] {
                // Several windows may share the title, and one still viewable is enough to keep
                // waiting. An unmapped window counts as gone, and so does a title that no window
                // has.
                for (const Window window : windowsWithTitle(x_.display(), title))
                    if (isViewable(x_.display(), window))
                        return false;
                return true;
            },
            timeout);
    }
    // Through the window manager where one runs, else straight to the window as a manager would.
    bool closeWindow(const std::string& title) override
    {
        const std::optional<Window> window =
            findWindowByTitle(x_.display(), title, std::chrono::milliseconds(0));
        if (!window)
            return false;
        if (x_.windowManagerRunning())
            requestCloseThroughWindowManager(x_.display(), *window);
        else
            sendDeleteWindow(x_.display(), *window);
        // True means that a window was found and asked to close, not that it has closed;
        // `windowGone` tells that.
        return true;
    }
    Image grab(const Rect& area) override { return grabRect(x_.display(), area); }
    // The bottom-right corner, where no window opens.
    Point offEveryWindow() override
    {
        const int screen = DefaultScreen(x_.display());
        // Coordinates start at 0, so a 1920 by 1080 screen gives (1919, 1079).
        return {DisplayWidth(x_.display(), screen) - 1, DisplayHeight(x_.display(), screen) - 1};
    }

    bool keyPress(unsigned long keysym, unsigned modifiers) override
    {
        return input_.keyPress(keysym, modifiers);
    }
    bool keyRelease(unsigned long keysym, unsigned modifiers) override
    {
        return input_.keyRelease(keysym, modifiers);
    }
    bool moveTo(int x, int y) override { return input_.moveTo(x, y); }
    bool buttonPress(unsigned button) override { return input_.buttonPress(button); }
    bool buttonRelease(unsigned button) override { return input_.buttonRelease(button); }

    void settle() override { x_.syncWithPlatform(); }

private:
    // Must stay declared before `input_`, whose constructor takes this connection's display;
    // members are built in declaration order and destroyed in reverse.
    XConnection x_;
    XTestInput input_;
};

}  // namespace

std::unique_ptr<InputDriver> makeInputDriver()
{
    return std::make_unique<XTestDriver>();
}

}  // namespace testing_support
