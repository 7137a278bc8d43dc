// The input driver of the display-free backend: injected events, which wait as native ones do
// until the queue next looks. It installs the backend and starts it from nothing.
#include "testing_support/input_driver.h"

#include <cstdint>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/null/null_backend.h"
#include "platform/window.h"

namespace testing_support {
namespace {

// Any number other than the right or middle button's, not just kLeftButton, becomes Left.
platform::null::Button nullButton(unsigned button)
{
    switch (button) {
        case kRightButton:
            return platform::null::Button::Right;
        case kMiddleButton:
            return platform::null::Button::Middle;
        default:
            return platform::null::Button::Left;
    }
}

// Windows are found by comparing the title with that of the foreground window, and input goes
// straight to the backend's inject functions. The driver keeps only the Shift and Alt state, from
// which it works out each key's character and Alt flag.
class NullDriver : public InputDriver {
public:
    NullDriver()
    {
        platform::null::install();
        platform::null::reset();
    }
    const char* name() const override { return "null"; }
    std::string problem() override { return {}; }
    std::optional<std::string> lacks(Capability capability) const override
    {
        // Matches grab(), which returns an empty image.
        if (capability == Capability::PictureWithoutPointer)
            return "the display-free backend has no screen to picture";
        return std::nullopt;
    }

    // The backend shows at once and gives the keyboard to the top-level window shown last.
    std::optional<Rect> findShownWindow(const std::string& title, std::chrono::milliseconds) override
    {
        // Looks once and ignores the timeout, as there is nothing to wait for.
        const platform::WindowHandle window = platform::getForegroundWindow();
        platform::Rect rect;
        if (window == 0 || platform::getWindowText(window) != title ||
            !platform::getWindowRect(window, &rect))
            return std::nullopt;
        // The platform gives edges, tests want a size: left 10 and right 110 make a width of 100.
        return Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }
    bool hasKeyboardFocus(const std::string& title) override
    {
        const platform::WindowHandle window = platform::getForegroundWindow();
        return window != 0 && platform::getWindowText(window) == title;
    }
    // A window the backend destroys is gone at once.
    bool windowGone(const std::string& title, std::chrono::milliseconds) override
    {
        return !hasKeyboardFocus(title);
    }
    bool closeWindow(const std::string& title) override
    {
        // injectClose() takes a handle, so the title is checked first to keep another foreground
        // window from getting the request.
        if (!hasKeyboardFocus(title))
            return false;
        platform::null::injectClose(platform::getForegroundWindow());
        return true;
    }
    Image grab(const Rect&) override { return {}; }
    // Coordinates start at 0, so a 1920x1080 screen gives (1919, 1079). This holds while no window
    // covers that corner.
    Point offEveryWindow() override { return {platform::screenWidth() - 1, platform::screenHeight() - 1}; }

    // The window system's part of a key: which modifiers are held, and the character a key-down
    // makes with them.
    bool keyPress(unsigned long sym, unsigned modifiers) override
    {
        // Modifiers go down first because character() reads shift_ when the key follows.
        holdModifiers(modifiers, true);
        key(sym, true);
        return true;
    }
    bool keyRelease(unsigned long sym, unsigned modifiers) override
    {
        // The reverse of keyPress(): the key comes up while Alt is still held, so its release
        // carries the same Alt flag as its press.
        key(sym, false);
        holdModifiers(modifiers, false);
        return true;
    }
    bool moveTo(int x, int y) override
    {
        platform::null::injectPointerMove(x, y);
        return true;
    }
    bool buttonPress(unsigned button) override
    {
        platform::null::injectButton(nullButton(button), true);
        return true;
    }
    bool buttonRelease(unsigned button) override
    {
        platform::null::injectButton(nullButton(button), false);
        return true;
    }

    // Injected input waits in the backend's queue at once.
    void settle() override {}

private:
    // Sends modifiers through key(), so the backend sees them as keys and shift_ and altHeld_ stay
    // in step.
    void holdModifiers(unsigned modifiers, bool down)
    {
        if (modifiers & kShift)
            key(keysym::kShiftLeft, down);
        if (modifiers & kAlt)
            key(keysym::kAltLeft, down);
    }
    void key(unsigned long sym, bool down)
    {
        if (sym == keysym::kShiftLeft)
            shift_ = down;
        // Alt's own events never carry the flag. For Alt+F4, Alt goes down without it, F4 goes
        // down and up with it, and Alt comes up without it.
        const bool alt = altHeld_ && sym != keysym::kAltLeft;
        if (sym == keysym::kAltLeft)
            altHeld_ = down;
        // Only a key-down carries a character; a release passes 0.
        platform::null::injectKey(static_cast<std::uint8_t>(virtualKeyOf(sym)), down,
                                  down ? character(sym) : 0, alt);
    }
    std::uint32_t character(unsigned long sym) const
    {
        // With Shift, 'a' (97) becomes 97 - 97 + 65 = 65, 'A'.
        if (sym >= 'a' && sym <= 'z')
            return static_cast<std::uint32_t>(shift_ ? sym - 'a' + 'A' : sym);
        if ((sym >= '0' && sym <= '9') || sym == keysym::kSpace)
            return static_cast<std::uint32_t>(sym);
        // For these two keys the virtual-key code equals the ASCII control character, 27 and 13.
        if (sym == keysym::kEscape || sym == keysym::kReturn)
            return static_cast<std::uint32_t>(virtualKeyOf(sym));
        return 0;
    }
    // Stays set between calls, so pressing kShiftLeft by itself also capitalises the letters
    // pressed before its release.
    bool shift_ = false;
    bool altHeld_ = false;
};

}  // namespace

// Each call constructs a new driver and so resets the backend again.
std::unique_ptr<InputDriver> makeInputDriver()
{
    return std::make_unique<NullDriver>();
}

}  // namespace testing_support
