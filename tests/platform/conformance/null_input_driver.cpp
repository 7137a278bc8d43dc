// Conformance input on the display-free backend: injected events, which wait as native ones do
// until the queue next looks. Every case starts from nothing.
#include <cstdint>

#include "platform/messages.h"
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
    // The window system's part of a key: which modifiers are held, and the character a
    // key-down makes with them.
    void keyPress(int virtualKey) override { key(virtualKey, true); }
    void keyRelease(int virtualKey) override { key(virtualKey, false); }

private:
    void key(int virtualKey, bool down)
    {
        if (virtualKey == platform::VK_SHIFT)
            shift_ = down;
        const bool alt = altHeld_ && virtualKey != platform::VK_MENU;
        if (virtualKey == platform::VK_MENU)
            altHeld_ = down;
        platform::null::injectKey(static_cast<std::uint8_t>(virtualKey), down,
                                  down ? character(virtualKey) : 0, alt);
    }
    std::uint32_t character(int virtualKey) const
    {
        if (virtualKey >= 'A' && virtualKey <= 'Z')
            return static_cast<std::uint32_t>(shift_ ? virtualKey : virtualKey - 'A' + 'a');
        if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == platform::VK_SPACE)
            return static_cast<std::uint32_t>(virtualKey);
        if (virtualKey == platform::VK_ESCAPE || virtualKey == platform::VK_RETURN)
            return static_cast<std::uint32_t>(virtualKey);
        return 0;
    }
    bool shift_ = false;
    bool altHeld_ = false;
};

}  // namespace

std::unique_ptr<InputDriver> makeInputDriver()
{
    return std::make_unique<NullInputDriver>();
}

}  // namespace platform_test
