// Conformance input on Windows: SendInput, through the system's own input queue.
#include "testing_support/input_driver.h"
#include "testing_support/wait.h"
#include "tests/win32/system_input.h"

// After the platform's headers, whose names windows.h would take for its macros.
#include <windows.h>

namespace testing_support {
namespace {

// Any button number other than kRightButton counts as the left button.
win32_test::Button systemButton(unsigned button)
{
    return button == kRightButton ? win32_test::Button::Right : win32_test::Button::Left;
}

// Keeps no state of its own: each query finds its window again by exact title, and each input call
// passes straight on to the win32_test helpers. The input methods return true without learning
// whether the input had an effect, so callers must check that by other means.
class SendInputDriver : public InputDriver {
public:
    const char* name() const override { return "sendinput"; }
    std::string problem() override { return {}; }
    std::optional<std::string> lacks(Capability capability) const override
    {
        // Goes with grab(), which returns an empty image. Other capabilities give nullopt, meaning
        // nothing is lacking.
        if (capability == Capability::PictureWithoutPointer)
            return "this driver reads no screen: under Wine the scripts around the tests do (xwd)";
        return std::nullopt;
    }
    std::optional<Rect> findShownWindow(const std::string& title, std::chrono::milliseconds timeout) override
    {
        HWND window = nullptr;
        // The lambda stores its latest find in `window`, so after success the handle is the one
        // just seen visible. A window that exists but is still hidden keeps the wait going.
        if (!waitUntil(
                [&] {
                    window = FindWindowA(nullptr, title.c_str());
                    return window != nullptr && IsWindowVisible(window);
                },
                timeout))
            return std::nullopt;
        RECT client;
        POINT origin{0, 0};
        GetClientRect(window, &client);
        ClientToScreen(window, &origin);
        // A client rectangle starts at 0,0, so its right and bottom are the width and height. An
        // 800 x 600 client area whose corner is at 100,120 on the screen gives {100, 120, 800,
        // 600}.
        return Rect{origin.x, origin.y, client.right, client.bottom};
    }
    bool hasKeyboardFocus(const std::string& title) override
    {
        const HWND window = FindWindowA(nullptr, title.c_str());
        return window != nullptr && GetForegroundWindow() == window;
    }
    bool windowGone(const std::string& title, std::chrono::milliseconds timeout) override
    {
        return waitUntil(
            [&] {
                const HWND window = FindWindowA(nullptr, title.c_str());
                // A hidden window counts as gone, even if it still exists.
                return window == nullptr || !IsWindowVisible(window);
            },
            timeout);
    }
    bool closeWindow(const std::string& title) override
    {
        const HWND window = FindWindowA(nullptr, title.c_str());
        // The message is posted, so this returns before the window has handled it; windowGone()
        // can wait for the outcome.
        return window != nullptr && PostMessageA(window, WM_CLOSE, 0, 0);
    }
    Image grab(const Rect&) override { return {}; }
    Point offEveryWindow() override
    {
        // The last pixel of the primary screen: 1919,1079 on a 1920 x 1080 one.
        return {GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1};
    }
    bool keyPress(unsigned long sym, unsigned modifiers) override
    {
        // Modifiers go down before the key, so that it arrives modified, and stay down until
        // keyRelease() is called with the same modifiers.
        if (modifiers & kShift)
            win32_test::keyPress(VK_SHIFT);
        if (modifiers & kAlt)
            win32_test::keyPress(VK_MENU);
        win32_test::keyPress(virtualKeyOf(sym));
        return true;
    }
    bool keyRelease(unsigned long sym, unsigned modifiers) override
    {
        // The reverse of the order in keyPress(): the key comes up while its modifiers are still
        // held.
        win32_test::keyRelease(virtualKeyOf(sym));
        if (modifiers & kAlt)
            win32_test::keyRelease(VK_MENU);
        if (modifiers & kShift)
            win32_test::keyRelease(VK_SHIFT);
        return true;
    }
    bool moveTo(int x, int y) override
    {
        win32_test::moveTo(x, y);
        return true;
    }
    bool buttonPress(unsigned button) override
    {
        win32_test::buttonPress(systemButton(button));
        return true;
    }
    bool buttonRelease(unsigned button) override
    {
        win32_test::buttonRelease(systemButton(button));
        return true;
    }
    // SendInput puts the input into the system's queue before it returns.
    void settle() override {}
};

}  // namespace

std::unique_ptr<InputDriver> makeInputDriver()
{
    return std::make_unique<SendInputDriver>();
}

}  // namespace testing_support
