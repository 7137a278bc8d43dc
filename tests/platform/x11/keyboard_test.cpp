// The virtual keys of keys typed on the server's keyboard (its key table); the key messages'
// rules are the conformance suite's (tests/platform/conformance).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "testing_support/testing_support.h"
#include "tests/platform/message_log.h"

namespace {

using namespace platform;
using platform_test::logged;
using platform_test::messageLog;

// Types keys through XTest at a focused logging window and checks the virtual-key codes in the
// messages that come back. The fixture opens its own X connection beside the platform's, so the
// typing comes from outside the window's code. A test taps its keys, calls waitForUp for the last
// one, which pumps messages into the shared log, and only then reads the log with downCodes. Read
// earlier, the log could lack keys still on their way.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(initialize()) << lastError();
        ASSERT_TRUE(x_.ok());
        ASSERT_TRUE(x_.waitForWindowManager());
        window_ = platform_test::createLoggingWindow("keyboard test", 160, 120);
        ASSERT_NE(window_, 0u);
        // The server sends typed keys to the focused window, so no test may type before this
        // holds.
        ASSERT_TRUE(platform_test::pumpUntil([&] { return getForegroundWindow() == window_; }));
        Rect rect;
        getWindowRect(window_, &rect);
        input_.moveTo(rect.left + 20, rect.top + 20);
        // Drops what setup itself logged, so the tests compare only their own keys.
        messageLog().clear();
    }
    void TearDown() override
    {
        destroyWindow(window_);
        platform_test::pumpPending();
    }
    // The key-down codes seen, once the key-up of `lastKey` has arrived.
    std::vector<std::intptr_t> downCodes(std::uint32_t message = WM_KEYDOWN)
    {
        std::vector<std::intptr_t> codes;
        for (const auto& m : logged(message, window_)) codes.push_back(m.wParam);
        return codes;
    }
    bool waitForUp(int virtualKey, std::uint32_t message = WM_KEYUP)
    {
        return platform_test::pumpUntil([&] {
            for (const auto& m : logged(message, window_))
                if (m.wParam == virtualKey)
                    return true;
            return false;
        });
    }
    testing_support::XConnection x_;
    // Built from x_, so it must stay declared after it.
    testing_support::XTestInput input_{x_.display()};
    WindowHandle window_ = 0;
};

TEST_F(KeyboardTest, LettersGiveCapitalCodesWhateverShiftOrCapsLock)
{
    ASSERT_TRUE(input_.keyTap(XK_a));
    ASSERT_TRUE(input_.keyTap(XK_a, testing_support::kShift));
    ASSERT_TRUE(input_.keyTap(XK_Caps_Lock));
    ASSERT_TRUE(input_.keyTap(XK_w));
    // Caps Lock is state in the server: this second tap releases it before D and for later tests.
    ASSERT_TRUE(input_.keyTap(XK_Caps_Lock));
    ASSERT_TRUE(input_.keyTap(XK_d));
    ASSERT_TRUE(waitForUp('D'));
    std::vector<std::intptr_t> letters;
    // Shift and Caps Lock can log key-downs too; their codes lie below 'A' and are dropped here.
    for (std::intptr_t code : downCodes())
        if (code >= 'A' && code <= 'Z')
            letters.push_back(code);
    EXPECT_EQ(letters, (std::vector<std::intptr_t>{'A', 'A', 'W', 'D'}));
}

TEST_F(KeyboardTest, DigitsEscapeArrowsAndKeypadDigits)
{
    input_.keyTap(XK_1);
    input_.keyTap(XK_8);
    input_.keyTap(XK_Left);
    input_.keyTap(XK_F5);
    input_.keyTap(XK_KP_1);
    input_.keyTap(XK_Escape);
    ASSERT_TRUE(waitForUp(VK_ESCAPE));
    EXPECT_EQ(downCodes(), (std::vector<std::intptr_t>{'1', '8', VK_LEFT, VK_F5, VK_NUMPAD1, VK_ESCAPE}));
    const auto ups = logged(WM_KEYUP, window_);
    ASSERT_FALSE(ups.empty());
    // Escape was typed last, so the last key-up is its own.
    EXPECT_NE(ups.back().lParam & kKeyReleasedBit, 0);
}

}  // namespace
