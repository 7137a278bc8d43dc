// Conformance input on Windows: SendInput, through the system's own input queue.
#include "tests/platform/conformance/input_driver.h"
#include "tests/win32/system_input.h"

namespace platform_test {
namespace {

// Any button other than Left becomes Right.
win32_test::Button systemButton(PointerButton button)
{
    return button == PointerButton::Left ? win32_test::Button::Left : win32_test::Button::Right;
}

// Holds no state: each input call goes straight to its win32_test counterpart, and both readiness
// questions are answered true without waiting. A press or key press stays down until the matching
// release is called.
class SendInputDriver : public InputDriver {
public:
    bool ready() override { return true; }
    bool waitUntilShown(platform::WindowHandle) override { return true; }
    void moveTo(int x, int y) override { win32_test::moveTo(x, y); }
    void press(PointerButton button) override { win32_test::buttonPress(systemButton(button)); }
    void release(PointerButton button) override { win32_test::buttonRelease(systemButton(button)); }
    void keyPress(int virtualKey) override { win32_test::keyPress(virtualKey); }
    void keyRelease(int virtualKey) override { win32_test::keyRelease(virtualKey); }
};

}  // namespace

// The driver class is local to its namespace block, so callers get it through this function and
// own the result.
std::unique_ptr<InputDriver> makeInputDriver()
{
    return std::make_unique<SendInputDriver>();
}

}  // namespace platform_test
