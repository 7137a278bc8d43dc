// The queue of the GUI thread, taken in the order Windows documents: posted
// messages, then input, then WM_QUIT, then WM_PAINT for windows that need
// painting. Posted messages come before input that arrived earlier.
#include <algorithm>
#include <deque>

#include "platform/core/backend.h"
#include "platform/core/core.h"
#include "platform/core/core_state.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/messages.h"

namespace platform::core {
namespace {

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

bool matches(const Message& message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax)
{
    if (window != 0 && !isDescendantOrSelf(message.window, window))
        return false;
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message.message >= filterMin && message.message <= filterMax;
}

bool areMovesOfOneWindow(const QueuedMessage& earlier, const QueuedMessage& later)
{
    return earlier.message.message == WM_MOUSEMOVE && later.message.message == WM_MOUSEMOVE &&
           earlier.message.window == later.message.window;
}

// Takes a focus change out of the input; the moves it stood between become one, the later.
void eraseFocusChange(std::deque<QueuedMessage>& input, std::deque<QueuedMessage>::iterator change)
{
    const auto next = input.erase(change);
    if (next != input.begin() && next != input.end() && areMovesOfOneWindow(*std::prev(next), *next))
        input.erase(std::prev(next));
}

bool isKeyDown(std::uint32_t number)
{
    return number == WM_KEYDOWN || number == WM_SYSKEYDOWN;
}

}  // namespace

Message stampedMessage(WindowHandle window, std::uint32_t number, std::intptr_t wParam, std::intptr_t lParam)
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

void postInput(const QueuedMessage& message)
{
    // A move replaces the move waiting at the end of the queue, so a program that takes one
    // message per frame never falls behind the pointer. A move that waits behind another
    // message stays: dropping it would move the pointer past a button message, and a drag
    // would lose its last stretch before the release.
    if (!state().input.empty() && areMovesOfOneWindow(state().input.back(), message)) {
        state().input.back() = message;
        return;
    }
    state().input.push_back(message);
}

void postWindowStateInput(const QueuedMessage& message)
{
    // Windows sends these at once instead of queueing them, so a flood of changes never piles
    // up in front of the keyboard; here the one still waiting is brought up to date in place.
    for (QueuedMessage& waiting : state().input) {
        if (waiting.message.window == message.message.window &&
            waiting.message.message == message.message.message) {
            waiting = message;
            return;
        }
    }
    state().input.push_back(message);
}

void postFocusChange(WindowHandle window, bool gained)
{
    // Windows sends these at once, so another client flipping the focus as fast as it can never
    // buries the keyboard; here the one change waiting for the window becomes the latest.
    std::deque<QueuedMessage>& input = state().input;
    QueuedMessage change;
    change.message = stampedMessage(window, gained ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
    change.message.point = Point{};
    change.focusChange = true;
    const auto waiting = std::find_if(input.begin(), input.end(), [&](const QueuedMessage& queued) {
        return queued.focusChange && queued.message.window == window;
    });
    if (waiting != input.end()) {
        const bool lossWaits = waiting->message.message == WM_KILLFOCUS || waiting->focusLostBefore;
        change.focusLostBefore = gained && lossWaits;
        // With only pointer moves behind it, the waiting change can take the new state where it
        // stands; a key or button behind it must still come before the new change.
        const bool onlyMovesBehind =
            std::all_of(std::next(waiting), input.end(),
                        [](const QueuedMessage& queued) { return queued.message.message == WM_MOUSEMOVE; });
        if (onlyMovesBehind) {
            // A gain undone before the window heard of it tells the window nothing.
            if (!gained && !lossWaits)
                eraseFocusChange(input, waiting);
            else
                *waiting = change;
            return;
        }
        eraseFocusChange(input, waiting);
    }
    input.push_back(change);
}

// Sends the focus change at the front of the input to its window, taking it out first: the
// window procedure may look at the queue again.
void sendFocusChange(std::deque<QueuedMessage>& input)
{
    const QueuedMessage change = input.front();
    input.pop_front();
    const WindowHandle window = change.message.window;
    if (change.message.message == WM_KILLFOCUS || change.focusLostBefore)
        sendMessage(window, WM_KILLFOCUS, 0, 0);
    if (change.message.message == WM_SETFOCUS)
        sendMessage(window, WM_SETFOCUS, 0, 0);
}

void dropMessagesFor(WindowHandle window)
{
    for (std::deque<QueuedMessage>* queue : {&state().posted, &state().input}) {
        for (auto it = queue->begin(); it != queue->end();) {
            if (it->message.window == window)
                it = queue->erase(it);
            else
                ++it;
        }
    }
}

// Takes (or only reads) the first message of a queue that passes the filter.
bool takeFrom(std::deque<QueuedMessage>& queue, Message* message, WindowHandle window,
              std::uint32_t filterMin, std::uint32_t filterMax, bool remove)
{
    for (auto it = queue.begin(); it != queue.end();) {
        if (!routePointerMessage(*it)) {
            it = queue.erase(it);
            continue;
        }
        if (it->focusChange) {
            // Sent once everything queued before it has been taken, whatever the filter.
            if (it == queue.begin()) {
                sendFocusChange(queue);
                it = queue.begin();
            } else {
                ++it;
            }
            continue;
        }
        if (!matches(it->message, window, filterMin, filterMax)) {
            ++it;
            continue;
        }
        if (message != nullptr)
            *message = it->message;
        if (remove) {
            if (isKeyDown(it->message.message))
                state().lastKey = *it;
            queue.erase(it);
        }
        return true;
    }
    return false;
}

}  // namespace platform::core

namespace platform {

using core::QueuedMessage;

bool peekMessage(Message* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax,
                 std::uint32_t removeFlags)
{
    core::backend().pumpEvents();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    if (core::takeFrom(core::state().posted, message, window, filterMin, filterMax, remove) ||
        core::takeFrom(core::state().input, message, window, filterMin, filterMax, remove))
        return true;
    if (core::state().quitPending &&
        (filterMin == 0 && filterMax == 0 ? true : WM_QUIT >= filterMin && WM_QUIT <= filterMax)) {
        if (message != nullptr)
            *message = core::stampedMessage(0, WM_QUIT, core::state().quitCode, 0);
        if (remove)
            core::state().quitPending = false;
        return true;
    }
    // WM_PAINT is never removed: it comes back until the window is validated.
    for (WindowHandle candidate : core::allWindows()) {
        core::WindowEntry* entry = core::findWindow(candidate);
        if (entry == nullptr || !entry->needsPaint || !entry->visible)
            continue;
        const Message paint = core::stampedMessage(candidate, WM_PAINT, 0, 0);
        if (!core::matches(paint, window, filterMin, filterMax))
            continue;
        if (message != nullptr)
            *message = paint;
        return true;
    }
    return false;
}

int getMessage(Message* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax)
{
    Message taken;
    for (;;) {
        if (peekMessage(&taken, window, filterMin, filterMax, PM_REMOVE)) {
            if (message != nullptr)
                *message = taken;
            return taken.message == WM_QUIT ? 0 : 1;
        }
        if (!core::backend().waitForEvents())
            return -1;
    }
}

bool waitMessage()
{
    if (peekMessage(nullptr, 0, 0, 0, PM_NOREMOVE))
        return true;
    return core::backend().waitForEvents();
}

bool translateMessage(const Message* message)
{
    if (message == nullptr || !core::isKeyDown(message->message))
        return false;
    const Message& last = core::state().lastKey.message;
    if (core::state().lastKey.character == 0 || last.window != message->window ||
        last.message != message->message || last.wParam != message->wParam ||
        last.lParam != message->lParam || last.time != message->time)
        return false;
    const std::uint32_t charMessage = message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    QueuedMessage translated;
    translated.message =
        core::stampedMessage(message->window, charMessage,
                             static_cast<std::intptr_t>(core::state().lastKey.character), message->lParam);
    // Posted, as Windows does, so it comes before any later input.
    core::state().posted.push_back(translated);
    core::state().lastKey.character = 0;
    return true;
}

std::intptr_t dispatchMessage(const Message* message)
{
    if (message == nullptr || message->window == 0)
        return 0;
    return sendMessage(message->window, message->message, message->wParam, message->lParam);
}

bool postMessage(WindowHandle window, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam)
{
    if (window != 0 && core::findWindow(window) == nullptr)
        return false;
    QueuedMessage posted;
    posted.message = core::stampedMessage(window, message, wParam, lParam);
    core::state().posted.push_back(posted);
    return true;
}

std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                          std::intptr_t lParam)
{
    core::WindowEntry* entry = core::findWindow(window);
    if (entry == nullptr || entry->proc == nullptr)
        return 0;
    WindowProc proc = entry->proc;
    return proc(window, message, wParam, lParam);
}

void postQuitMessage(int exitCode)
{
    core::state().quitPending = true;
    core::state().quitCode = exitCode;
}

}  // namespace platform
