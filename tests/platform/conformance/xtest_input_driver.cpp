// Conformance input on an X server: XTest events through the server's own routing, grabs and
// window manager.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "platform/messages.h"

#include "platform/x11/x11_platform.h"
#include "testing_support/testing_support.h"
#include "tests/platform/conformance/input_driver.h"

namespace platform_test {
namespace {

// Holds its own connection to the X server beside the input it injects, and uses it to see whether
// the window is viewable there.
class XTestInputDriver : public InputDriver {
public:
    // input_ takes the display of x_, so x_ has to be built first. Members are built in the order
    // of their declaration, whatever this list says.
    XTestInputDriver() : input_(x_.display()) {}
    // The order matters: the cheap checks of the connection and of the input come first, and the
    // wait for a window manager starts only if both hold.
    bool ready() override { return x_.ok() && input_.available() && x_.waitForWindowManager(); }
    bool waitUntilShown(platform::WindowHandle window) override
    {
        return testing_support::waitUntil(
            [&] { return testing_support::isViewable(x_.display(), platform::x11::nativeWindow(window)); });
    }
    void moveTo(int x, int y) override { input_.moveTo(x, y); }
    void press(PointerButton button) override { input_.buttonPress(xButton(button)); }
    void release(PointerButton button) override { input_.buttonRelease(xButton(button)); }
    void keyPress(int virtualKey) override { input_.keyPress(keysym(virtualKey)); }
    void keyRelease(int virtualKey) override { input_.keyRelease(keysym(virtualKey)); }

private:
    static KeySym keysym(int virtualKey)
    {
        // The lower-case keysym stands for the key without Shift, so 'R' becomes XK_a + 17, the r.
        // A capital needs a separate press of VK_SHIFT.
        if (virtualKey >= 'A' && virtualKey <= 'Z')
            return XK_a + (virtualKey - 'A');
        if (virtualKey >= '0' && virtualKey <= '9')
            return XK_0 + (virtualKey - '0');
        switch (virtualKey) {
            case platform::VK_SPACE:
                return XK_space;
            case platform::VK_ESCAPE:
                return XK_Escape;
            case platform::VK_RETURN:
                return XK_Return;
            case platform::VK_F4:
                return XK_F4;
            case platform::VK_SHIFT:
                return XK_Shift_L;
            case platform::VK_MENU:
                return XK_Alt_L;
            default:
                return NoSymbol;
        }
    }
    static unsigned xButton(PointerButton button)
    {
        return button == PointerButton::Left ? testing_support::kLeftButton : testing_support::kRightButton;
    }
    // Must stay above input_, which is built from its display and, being declared later, is
    // destroyed before it.
    testing_support::XConnection x_;
    testing_support::XTestInput input_;
};

}  // namespace

std::unique_ptr<InputDriver> makeInputDriver()
{
    return std::make_unique<XTestInputDriver>();
}

}  // namespace platform_test
