// The queue of the GUI thread: posted messages and translated input in
// arrival order, then WM_QUIT, then WM_PAINT for windows that need painting.
#include <poll.h>

#include <cerrno>
#include <deque>

#include "platform/display.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/x11/x11_platform.h"

namespace platform::x11 {
namespace {

// One deque holds posted messages and input, while quit and paint are produced on demand when
// peekMessage finds nothing suitable in it. pumpEvents hands waiting X events to translateEvent,
// postInput and postMessage append, and getMessage repeats peekMessage, sleeping on the X
// connection in between. translateMessage depends on the key-down that peekMessage saved on
// removal, so it has to follow the retrieval of that key. sendMessage bypasses the queue and calls
// the window procedure directly. The state is shared without locks.
std::deque<QueuedMessage> gQueue;
// A flag rather than a queue entry, so quitting waits behind matching queued messages, and
// repeated requests collapse into one with the last exit code.
bool gQuitPending = false;
int gQuitCode = 0;
// The key-down most recently taken from the queue, for translateMessage.
QueuedMessage gLastKey;

// Climbs the parent links through WS_CHILD windows only, so a top-level window with a parent does
// not count as that parent's descendant.
bool isDescendantOrSelf(WindowHandle window, WindowHandle ancestor)
{
    while (window != 0) {
        if (window == ancestor)
            return true;
        WindowEntry* entry = findWindow(window);
        if (entry == nullptr || (entry->style & WS_CHILD) == 0)
            return false;
        window = entry->parent;
    }
    return false;
}

// A window filter also accepts messages of its child windows, but not messages posted to window 0.
// A range of 0 to 0 means every message number.
bool matches(const Message& message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax)
{
    if (window != 0 && !isDescendantOrSelf(message.window, window))
        return false;
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message.message >= filterMin && message.message <= filterMax;
}

// Time and pointer position are those of this call, so a quit or paint message carries the moment
// it was retrieved, not the moment it was requested.
Message stamped(WindowHandle window, std::uint32_t number, std::intptr_t wParam, std::intptr_t lParam)
{
    Message message;
    message.window = window;
    message.message = number;
    message.wParam = wParam;
    message.lParam = lParam;
    message.time = tickCount();
    message.point = lastPointerPosition();
    return message;
}

bool isKeyDown(std::uint32_t number)
{
    return number == WM_KEYDOWN || number == WM_SYSKEYDOWN;
}

}  // namespace

void postInput(const QueuedMessage& message)
{
    // A move replaces the move waiting at the end of the queue, so a program that takes one
    // message per frame never falls behind the pointer. A move that waits behind another
    // message stays: dropping it would move the pointer past a button message, and a drag
    // would lose its last stretch before the release.
    if (message.message.message == WM_MOUSEMOVE && !gQueue.empty()) {
        QueuedMessage& last = gQueue.back();
        if (last.message.message == WM_MOUSEMOVE && last.message.window == message.message.window) {
            // The whole entry is replaced, so time and position are the newest as well.
            last = message;
            return;
        }
    }
    gQueue.push_back(message);
}

// Matches the exact handle; messages of child windows stay queued.
void dropMessagesFor(WindowHandle window)
{
    for (auto it = gQueue.begin(); it != gQueue.end();) {
        if (it->message.window == window)
            it = gQueue.erase(it);
        else
            ++it;
    }
}

void pumpEvents()
{
    DisplayState* s = openedDisplayState();
    if (s == nullptr)
        return;
    // XNextEvent blocks on an empty queue, so it is called only while XPending reports events.
    while (XPending(s->display) > 0) {
        XEvent event;
        XNextEvent(s->display, &event);
        translateEvent(*s, event);
    }
}

}  // namespace platform::x11

namespace platform {

using x11::QueuedMessage;

bool peekMessage(Message* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax,
                 std::uint32_t removeFlags)
{
    x11::pumpEvents();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    for (auto it = x11::gQueue.begin(); it != x11::gQueue.end();) {
        // Routing comes before the filter and regardless of PM_REMOVE: a rejected message is
        // erased even by a mere peek with another filter. A message left in the queue is routed
        // again on the next scan.
        if (!x11::routePointerMessage(*it)) {
            it = x11::gQueue.erase(it);
            continue;
        }
        if (!x11::matches(it->message, window, filterMin, filterMax)) {
            ++it;
            continue;
        }
        if (message != nullptr)
            *message = it->message;
        if (remove) {
            // Saved before the erase invalidates the iterator, and only on removal, so peeking
            // does not change what translateMessage will accept.
            if (x11::isKeyDown(it->message.message))
                x11::gLastKey = *it;
            x11::gQueue.erase(it);
        }
        return true;
    }
    // The window filter is not applied to WM_QUIT, but the number range is: asking for WM_KEYDOWN
    // alone leaves the quit pending.
    if (x11::gQuitPending &&
        (filterMin == 0 && filterMax == 0 ? true : WM_QUIT >= filterMin && WM_QUIT <= filterMax)) {
        if (message != nullptr)
            *message = x11::stamped(0, WM_QUIT, x11::gQuitCode, 0);
        if (remove)
            x11::gQuitPending = false;
        return true;
    }
    // WM_PAINT is never removed: it comes back until the window is validated.
    for (WindowHandle candidate : x11::allWindows()) {
        x11::WindowEntry* entry = x11::findWindow(candidate);
        if (entry == nullptr || !entry->needsPaint || !entry->visible)
            continue;
        const Message paint = x11::stamped(candidate, WM_PAINT, 0, 0);
        if (!x11::matches(paint, window, filterMin, filterMax))
            continue;
        if (message != nullptr)
            *message = paint;
        return true;
    }
    return false;
}

int getMessage(Message* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax)
{
    // A local copy lets the WM_QUIT test below work even when the caller passes null.
    Message taken;
    for (;;) {
        if (peekMessage(&taken, window, filterMin, filterMax, PM_REMOVE)) {
            if (message != nullptr)
                *message = taken;
            return taken.message == WM_QUIT ? 0 : 1;
        }
        x11::DisplayState* s = x11::openedDisplayState();
        // With no display open, no event could end the wait. Messages already queued and a pending
        // quit were still delivered by the peek above.
        if (s == nullptr)
            return -1;
        // Requests still buffered must reach the server before sleeping, or the events they would
        // cause could never wake the poll.
        XFlush(s->display);
        pollfd descriptor{ConnectionNumber(s->display), POLLIN, 0};
        // Waits without a timeout; a signal (EINTR) just leads to another look at the queue.
        if (poll(&descriptor, 1, -1) < 0 && errno != EINTR)
            return -1;
    }
}

bool translateMessage(const Message* message)
{
    if (message == nullptr || !x11::isKeyDown(message->message))
        return false;
    // The character belongs to one particular key-down, so every compared field, time included,
    // must agree. An older or altered message yields no character.
    const Message& last = x11::gLastKey.message;
    if (x11::gLastKey.character == 0 || last.window != message->window || last.message != message->message ||
        last.wParam != message->wParam || last.lParam != message->lParam || last.time != message->time)
        return false;
    const std::uint32_t charMessage = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    QueuedMessage translated;
    translated.message = x11::stamped(message->window, charMessage,
                                      static_cast<std::intptr_t>(x11::gLastKey.character), message->lParam);
    // Ahead of later input, as if it had been typed right after the key went down.
    x11::gQueue.push_front(translated);
    // Clearing it makes a second call for the same key-down return false instead of typing the
    // character twice.
    x11::gLastKey.character = 0;
    return true;
}

std::intptr_t dispatchMessage(const Message* message)
{
    // Messages without a window, such as WM_QUIT, have no procedure to go to.
    if (message == nullptr || message->window == 0)
        return 0;
    return sendMessage(message->window, message->message, message->wParam, message->lParam);
}

bool postMessage(WindowHandle window, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam)
{
    // Window 0 is accepted and yields a message that only an unfiltered window argument retrieves;
    // an unknown handle is refused.
    if (window != 0 && x11::findWindow(window) == nullptr)
        return false;
    QueuedMessage posted;
    posted.message = x11::stamped(window, message, wParam, lParam);
    x11::gQueue.push_back(posted);
    return true;
}

std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                          std::intptr_t lParam)
{
    x11::WindowEntry* entry = x11::findWindow(window);
    if (entry == nullptr || entry->proc == nullptr)
        return 0;
    // The entry is not used after the call, since the procedure may destroy its own window.
    WindowProc proc = entry->proc;
    return proc(window, message, wParam, lParam);
}

void postQuitMessage(int exitCode)
{
    x11::gQuitPending = true;
    x11::gQuitCode = exitCode;
}

}  // namespace platform
