// The thread's native message queue.
#include "platform/message_queue.h"

#include "platform/win32/win32_platform.h"

namespace platform {

namespace {

// The casts keep each bit of wParam and lParam, so a message that goes out through here and
// returns through toNative reaches the system unchanged, pointers in lParam included.
Message fromNative(const MSG& msg)
{
    Message message;
    message.window = win32::handleOf(msg.hwnd);
    message.message = msg.message;
    message.wParam = std::intptr_t(msg.wParam);
    message.lParam = std::intptr_t(msg.lParam);
    message.time = msg.time;
    message.point = Point{msg.pt.x, msg.pt.y};
    return message;
}

MSG toNative(const Message& message)
{
    MSG msg{};
    msg.hwnd = win32::hwnd(message.window);
    msg.message = message.message;
    msg.wParam = WPARAM(message.wParam);
    msg.lParam = LPARAM(message.lParam);
    msg.time = message.time;
    msg.pt = POINT{message.point.x, message.point.y};
    return msg;
}

}  // namespace

// Does not wait: an empty queue gives false at once and leaves *message as it was. Whether the
// message stays queued depends on removeFlags.
bool peekMessage(Message* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax,
                 std::uint32_t removeFlags)
{
    MSG msg;
    if (message == nullptr || !PeekMessageA(&msg, win32::hwnd(window), filterMin, filterMax, removeFlags))
        return false;
    *message = fromNative(msg);
    return true;
}

int getMessage(Message* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax)
{
    MSG msg;
    if (message == nullptr)
        return -1;
    // GetMessageA has three outcomes: -1 on an error, 0 for WM_QUIT, anything else for an ordinary
    // message. After an error msg holds nothing to copy, hence the early return; WM_QUIT is still
    // copied, so the caller finds the exit code in wParam.
    const BOOL result = GetMessageA(&msg, win32::hwnd(window), filterMin, filterMax);
    if (result == -1)
        return -1;
    *message = fromNative(msg);
    return result == 0 ? 0 : 1;
}

bool translateMessage(const Message* message)
{
    if (message == nullptr)
        return false;
    // TranslateMessage posts the character message to the queue and leaves its argument alone, so
    // a temporary copy is enough.
    const MSG msg = toNative(*message);
    return TranslateMessage(&msg) != 0;
}

std::intptr_t dispatchMessage(const Message* message)
{
    // A window can be destroyed between fetching a message and dispatching it; such a message is
    // dropped with 0. Window 0 passes, as thread messages carry it.
    if (message == nullptr || (message->window != 0 && !IsWindow(win32::hwnd(message->window))))
        return 0;
    const MSG msg = toNative(*message);
    return std::intptr_t(DispatchMessageA(&msg));
}

bool postMessage(WindowHandle window, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam)
{
    // Window 0 means the calling thread's own queue; getMessage later returns the message with
    // window 0.
    if (window == 0)
        return PostThreadMessageA(GetCurrentThreadId(), message, WPARAM(wParam), LPARAM(lParam)) != 0;
    return PostMessageA(win32::hwnd(window), message, WPARAM(wParam), LPARAM(lParam)) != 0;
}

std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                          std::intptr_t lParam)
{
    // The 0 for a missing window looks the same as a procedure that answered 0.
    if (window == 0 || !IsWindow(win32::hwnd(window)))
        return 0;
    return std::intptr_t(SendMessageA(win32::hwnd(window), message, WPARAM(wParam), LPARAM(lParam)));
}

void postQuitMessage(int exitCode)
{
    PostQuitMessage(exitCode);
}

std::intptr_t defWindowProc(WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                            std::intptr_t lParam)
{
    return std::intptr_t(DefWindowProcA(win32::hwnd(window), message, WPARAM(wParam), LPARAM(lParam)));
}

}  // namespace platform
