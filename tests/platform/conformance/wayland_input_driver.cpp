// Conformance input on a Wayland compositor (a private sway): the virtual keyboard and pointer
// through the compositor's own routing, focus and implicit grabs.
#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "platform/messages.h"
#include "platform/window.h"
#include "testing_support/wait.h"
#include "tests/platform/conformance/input_driver.h"
#include "tests/support/wayland/wayland_testing_support.h"

namespace platform_test {
namespace {

// Drives the tests through the compositor, so an event reaches a window only by the compositor's
// own choice of focus and target. Virtual keys and buttons are translated here, and the tests
// never see a keysym.
class WaylandInputDriver : public InputDriver {
public:
    bool ready() override { return input_.available(); }
    // Shown once the compositor lists a window of this process as large as the window.
    bool waitUntilShown(platform::WindowHandle window) override
    {
        platform::Rect rect;
        // Without a rectangle there is no size to look for, so it fails at once instead of
        // waiting.
        if (!platform::getWindowRect(window, &rect))
            return false;
        return testing_support::waitUntil([&] {
            // The list is fetched anew on each poll. Process and size are all that is compared, so
            // two windows of this process with the same size cannot be told apart.
            for (const auto& shown : testing_support::wayland::swayWindows())
                if (shown.pid == getpid() && shown.area.width == rect.right - rect.left &&
                    shown.area.height == rect.bottom - rect.top)
                    return true;
            return false;
        });
    }
    void moveTo(int x, int y) override { input_.moveTo(x, y); }
    void press(PointerButton button) override { input_.buttonPress(waylandButton(button)); }
    void release(PointerButton button) override { input_.buttonRelease(waylandButton(button)); }
    void keyPress(int virtualKey) override { input_.keyPress(keysym(virtualKey)); }
    void keyRelease(int virtualKey) override { input_.keyRelease(keysym(virtualKey)); }

private:
    static std::uint32_t keysym(int virtualKey)
    {
        // Virtual letter codes are capitals, but the lower-case keysym names the key without
        // Shift: 'S' is 18 after 'A' and gives XKB_KEY_a + 18, the s. Shift is pressed as a key of
        // its own.
        if (virtualKey >= 'A' && virtualKey <= 'Z')
            return XKB_KEY_a + static_cast<std::uint32_t>(virtualKey - 'A');
        if (virtualKey >= '0' && virtualKey <= '9')
            return XKB_KEY_0 + static_cast<std::uint32_t>(virtualKey - '0');
        switch (virtualKey) {
            case platform::VK_SPACE:
                return XKB_KEY_space;
            case platform::VK_ESCAPE:
                return XKB_KEY_Escape;
            case platform::VK_RETURN:
                return XKB_KEY_Return;
            case platform::VK_F4:
                return XKB_KEY_F4;
            case platform::VK_SHIFT:
                return XKB_KEY_Shift_L;
            case platform::VK_MENU:
                return XKB_KEY_Alt_L;
            default:
                // A key that a new test needs must be added above, or it is sent as no symbol.
                return XKB_KEY_NoSymbol;
        }
    }
    static unsigned waylandButton(PointerButton button)
    {
        return button == PointerButton::Left ? testing_support::kLeftButton : testing_support::kRightButton;
    }
    testing_support::wayland::WaylandInput input_;
};

}  // namespace

// Each driver file defines this same function, so a test program can link just one of them.
std::unique_ptr<InputDriver> makeInputDriver()
{
    return std::make_unique<WaylandInputDriver>();
}

}  // namespace platform_test
