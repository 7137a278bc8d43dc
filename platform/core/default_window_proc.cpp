// The default handling of a message no window procedure took care of.
#include "platform/core/core.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "platform/paint.h"
#include "platform/window.h"

namespace platform {

// Answers unhandled messages by passing each one on as a simpler request, mostly through
// sendMessage, so that a window procedure can step in at any stage. Alt+F4 goes to the top-level
// window as WM_SYSCOMMAND with SC_CLOSE, which sends WM_CLOSE, which destroys the window. A
// released right button likewise becomes WM_CONTEXTMENU, which climbs from child to parent.
std::intptr_t defWindowProc(WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                            std::intptr_t lParam)
{
    switch (message) {
        case WM_CLOSE:
            destroyWindow(window);
            return 0;
        case WM_PAINT: {
            PaintStruct paint;
            beginPaint(window, &paint);
            endPaint(window, &paint);
            return 0;
        }
        case WM_RBUTTONUP: {
            // Each half is a signed 16-bit coordinate: 0xFFF6 means -10, which an unsigned reading
            // would turn into 65526.
            Point point{static_cast<std::int16_t>(lowWord(lParam)),
                        static_cast<std::int16_t>(highWord(lParam))};
            clientToScreen(window, &point);
            sendMessage(window, WM_CONTEXTMENU, static_cast<std::intptr_t>(window),
                        makePointParam(point.x, point.y));
            return 0;
        }
        case WM_CONTEXTMENU:
            // A child that does not show a menu lets its parent do so.
            if ((getWindowStyle(window) & WS_CHILD) != 0 && getParent(window) != 0)
                return sendMessage(getParent(window), WM_CONTEXTMENU, wParam, lParam);
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4 && (lParam & kKeyAltDownBit) != 0)
                sendMessage(core::topLevelOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits are masked off, so a command with extra bits there still matches.
            if ((wParam & 0xFFF0) == SC_CLOSE)
                sendMessage(window, WM_CLOSE, 0, 0);
            else if ((wParam & 0xFFF0) == SC_MINIMIZE)
                showWindow(window, SW_MINIMIZE);
            return 0;
        default:
            return 0;
    }
}

}  // namespace platform
