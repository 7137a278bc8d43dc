/*
 * Records the messages that reach windows of one test class and drives the queue that delivers
 * them. Dispatching a message calls the logging procedure, which stores it, offers it to the hook
 * and otherwise passes it to the default handling. The log and the hook are shared by all windows
 * of the class and last for the whole process, so a test has to clear what an earlier one left.
 */
#include "tests/platform/message_log.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/paint.h"
#include "testing_support/wait.h"

namespace platform_test {
namespace {

MessageHook gHook;

std::intptr_t loggingProc(platform::WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                          std::intptr_t lParam)
{
    // The entry is a local copy because the hook may cause further messages, which grow the log
    // and can move its elements.
    const LoggedMessage entry{window, message, wParam, lParam};
    // Logging comes before the hook, so messages the hook swallows are recorded too.
    messageLog().push_back(entry);
    std::intptr_t result = 0;
    if (gHook && gHook(entry, &result))
        return result;
    return platform::defWindowProc(window, message, wParam, lParam);
}

}  // namespace

std::vector<LoggedMessage>& messageLog()
{
    static std::vector<LoggedMessage> log;
    return log;
}

std::vector<LoggedMessage> logged(std::uint32_t message, platform::WindowHandle window)
{
    std::vector<LoggedMessage> result;
    for (const LoggedMessage& m : messageLog())
        if (m.message == message && (window == 0 || m.window == window))
            result.push_back(m);
    return result;
}

void setMessageHook(MessageHook hook)
{
    gHook = std::move(hook);
}

const char* loggingClass()
{
    // Registered again after a test started the window system from nothing.
    constexpr const char* kName = "PlatformTestLogging";
    if (!platform::getClassInfo(kName, nullptr)) {
        platform::WindowClass cls;
        cls.windowProc = loggingProc;
        cls.className = kName;
        cls.background = static_cast<std::int64_t>(platform::rgb(20, 40, 200));
        platform::registerClass(cls);
    }
    return kName;
}

platform::WindowHandle createLoggingWindow(const char* title, int width, int height, std::uint32_t style)
{
    return platform::createWindow(0, loggingClass(), title, style, 0, 0, width, height, 0, 0, nullptr);
}

void pumpPending()
{
    platform::Message message;
    // The limit ends the loop even when a handler posts a new message for each one it gets.
    for (int i = 0; i < 1000 && platform::peekMessage(&message, 0, 0, 0, platform::PM_REMOVE); ++i) {
        platform::translateMessage(&message);
        platform::dispatchMessage(&message);
    }
}

void drainQueue()
{
    platform::Message m;
    for (int i = 0; i < 1000 && platform::peekMessage(&m, 0, 0, 0, platform::PM_REMOVE); ++i) {
        // A paint message comes back as long as the window has an invalid area, so taking it from
        // the queue is not enough.
        if (m.message == platform::WM_PAINT)
            platform::validateRect(m.window, nullptr);
    }
}

bool pumpUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout)
{
    return testing_support::waitUntil(
        [&] {
            // Pumping comes first, so the predicate sees the effects of messages already waiting.
            pumpPending();
            return predicate();
        },
        timeout);
}

void expectRightThenLeftClickLogged(platform::WindowHandle window, const platform::Rect& client)
{
    using namespace platform;
    // No window is given, so a click that also reached another logging window would break the
    // counts of one.
    const auto rdown = logged(WM_RBUTTONDOWN);
    const auto rup = logged(WM_RBUTTONUP);
    const auto ldown = logged(WM_LBUTTONDOWN);
    const auto lup = logged(WM_LBUTTONUP);
    ASSERT_EQ(rdown.size(), 1u);
    ASSERT_EQ(rup.size(), 1u);
    ASSERT_EQ(ldown.size(), 1u);
    ASSERT_EQ(lup.size(), 1u);
    EXPECT_EQ(rdown[0].wParam & MK_RBUTTON, MK_RBUTTON);
    // The flags describe the state after the event: a release no longer carries its own button.
    EXPECT_EQ(rup[0].wParam & MK_RBUTTON, 0);
    EXPECT_EQ(ldown[0].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(lup[0].wParam & MK_LBUTTON, 0);
    EXPECT_EQ(lowWord(ldown[0].lParam), 50u);
    EXPECT_EQ(highWord(ldown[0].lParam), 60u);

    const auto menus = logged(WM_CONTEXTMENU);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].wParam, static_cast<std::intptr_t>(window));
    // Screen coordinates can be negative, left of or above the primary monitor, so the unsigned
    // word is turned back into a signed 16-bit number before comparing.
    EXPECT_EQ(static_cast<std::int16_t>(lowWord(menus[0].lParam)), client.left + 50);
    EXPECT_EQ(static_cast<std::int16_t>(highWord(menus[0].lParam)), client.top + 60);
    // The menu request follows the release directly.
    for (std::size_t i = 0; i + 1 < messageLog().size(); ++i) {
        if (messageLog()[i].message == WM_RBUTTONUP) {
            EXPECT_EQ(messageLog()[i + 1].message, WM_CONTEXTMENU);
        }
    }
}

}  // namespace platform_test
