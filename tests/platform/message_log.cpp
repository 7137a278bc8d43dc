#include "tests/platform/message_log.h"

#include <algorithm>
#include <thread>

#include "platform/paint.h"

namespace platform_test {
namespace {

MessageHook gHook;

std::intptr_t loggingProc(platform::WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                          std::intptr_t lParam)
{
    const LoggedMessage entry{window, message, wParam, lParam};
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
    static const char* const name = [] {
        platform::WindowClass cls;
        cls.windowProc = loggingProc;
        cls.className = "PlatformTestLogging";
        cls.background = static_cast<std::int64_t>(platform::rgb(20, 40, 200));
        platform::registerClass(cls);
        return "PlatformTestLogging";
    }();
    return name;
}

platform::WindowHandle createLoggingWindow(const char* title, int width, int height, std::uint32_t style)
{
    return platform::createWindow(0, loggingClass(), title, style, 0, 0, width, height, 0, 0, nullptr);
}

void pumpPending()
{
    platform::Message message;
    for (int i = 0; i < 1000 && platform::peekMessage(&message, 0, 0, 0, platform::PM_REMOVE); ++i) {
        platform::translateMessage(&message);
        platform::dispatchMessage(&message);
    }
}

bool pumpUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pumpPending();
        if (predicate())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return predicate();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace platform_test
