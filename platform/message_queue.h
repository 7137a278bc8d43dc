// The message queue of the (single) GUI thread.
//
// Order of retrieval, as on Windows: posted messages, then input (each in
// arrival order, so a posted message comes before input that arrived earlier),
// then WM_QUIT once posted, then WM_PAINT for a window with an update area.
// Only the latest pointer move of a window waits at the end of the input: a
// new one replaces it, so a program that takes one message per frame never
// falls behind the pointer; a move behind a button message stays.
// WM_SETFOCUS and WM_KILLFOCUS are sent, never returned: the window procedure
// gets a focus change once the input queued before it has been taken, during
// whichever peek or get then looks at the queue. At most one change waits per
// window, the latest (a loss merged into a regain is sent as WM_KILLFOCUS,
// then WM_SETFOCUS).
// Pointer messages go to the window that has the capture when they are taken,
// or else to the window under the pointer; holding a button down captures
// nothing by itself.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "platform/window.h"

namespace platform {

struct Message {
    WindowHandle window = 0;
    std::uint32_t message = 0;
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::uint32_t time = 0;  // tickCount() when the message was queued
    Point point;             // pointer position in screen coordinates then
};

constexpr std::uint32_t PM_NOREMOVE = 0x0000;
constexpr std::uint32_t PM_REMOVE = 0x0001;

// Filters: window 0 takes every window's messages (a window also takes its
// children's); filterMin = filterMax = 0 takes every message number.
//
// Looks for a message without waiting; true and *message filled when one is
// there. PM_NOREMOVE leaves it in the queue.
bool peekMessage(Message* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax,
                 std::uint32_t removeFlags);

// Waits for a message and removes it. 0 when it is WM_QUIT, -1 without a
// display, 1 otherwise.
int getMessage(Message* message, WindowHandle window, std::uint32_t filterMin, std::uint32_t filterMax);

// Waits until a message is waiting or the window system has told something (which may have
// changed a window's state without queueing a message). False without a display.
bool waitMessage();

// Queues WM_CHAR / WM_SYSCHAR for a key-down message that produces a
// character. True when it did.
bool translateMessage(const Message* message);

// Calls the procedure of the message's window; 0 when the window is gone.
std::intptr_t dispatchMessage(const Message* message);

// Queues a message for a window (0: for the thread, dispatched to no window).
bool postMessage(WindowHandle window, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam);

// Calls the window's procedure at once and returns its answer; 0 for an
// unknown window.
std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                          std::intptr_t lParam);

// Asks for WM_QUIT (wParam = exitCode) once the posted messages are taken.
void postQuitMessage(int exitCode);

// What a window does with a message it does not handle: WM_CLOSE destroys the
// window; WM_RBUTTONUP is followed by WM_CONTEXTMENU (a child passes that on
// to its parent); Alt+F4 and SC_CLOSE close; WM_PAINT validates; everything
// else is ignored (0).
std::intptr_t defWindowProc(WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                            std::intptr_t lParam);

}  // namespace platform
