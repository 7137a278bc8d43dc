// Conformance input on the display-free backend: injected events, which wait as native ones do
// until the queue next looks. Every case starts from nothing.
#include "platform/null/null_backend.h"
#include "tests/platform/conformance/input_driver.h"

namespace platform_test {
namespace {

platform::null::Button nullButton(PointerButton button)
{
    return button == PointerButton::Left ? platform::null::Button::Left : platform::null::Button::Right;
}

class NullInputDriver : public InputDriver {
public:
    NullInputDriver()
    {
        platform::null::install();
        platform::null::reset();
    }
    bool ready() override { return true; }
    bool waitUntilShown(platform::WindowHandle) override { return true; }
    void moveTo(int x, int y) override { platform::null::injectPointerMove(x, y); }
    void press(PointerButton button) override { platform::null::injectButton(nullButton(button), true); }
    void release(PointerButton button) override { platform::null::injectButton(nullButton(button), false); }
};

}  // namespace

std::unique_ptr<InputDriver> makeInputDriver()
{
    return std::make_unique<NullInputDriver>();
}

}  // namespace platform_test
