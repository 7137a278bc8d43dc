/*
 * Takes messages from the queue one at a time and turns them into the shared input state: key
 * table, button flags, drag anchors, rotations and depths. SetGLMsg dispatches a message, and
 * GLWndProc updates that state or passes pointer moves to mouseMove. A button press stores the
 * anchor that later moves are measured from, so it has to come before the drag. Cases that break
 * also get default handling; those that return 0 do not.
 */
#include "framework/window/LumoraPump.h"

#include "framework/gl/LumoraRuntime.h"
#include "framework/window/LumoraHiddenWait.h"
#include "framework/window/LumoraWindow.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/paint.h"

platform::Message Msg_;
platform::Point MPos;

namespace {

// Each mouse-driven update is computed in extended precision and stored back as single.
float accumulate(float value, long double change)
{
    return static_cast<float>(static_cast<long double>(value) + change);
}

// Applied only in mouse-look, so a left drag can carry YRot past 60 degrees until the next
// mouse-look move pulls it back.
float clampLook(float angle)
{
    if (angle > 60.0f)
        angle = 60.0f;
    if (angle < -60.0f)
        angle = -60.0f;
    return angle;
}

void setKey(std::intptr_t key, std::int32_t state)
{
    // The check comes before the store, so a code outside the table never becomes an index.
    lumora::checkRange(key, 0, lumora::kSetKeyLast, "GLWndProc (SetKey)");
    SetKey[key] = state;
}

void mouseMove(std::int32_t x, std::int32_t y)
{
    SetOMX = x;
    SetOMY = y;
    if (LeftMouseDown) {
        // The division is in floating point, so odd distances keep their half: 3 pixels at MSpeed
        // 1 turn by 1.5.
        const long double dy = static_cast<long double>(y - YCoord) / 2 * MSpeed;
        const long double dx = static_cast<long double>(x - XCoord) / 2 * MSpeed;
        XRot = accumulate(XRot, dy);
        YRot = accumulate(YRot, dx);
        XRot2 = accumulate(XRot2, dy);
        YRot2 = accumulate(YRot2, dx);
        // Moving the anchor makes each message add only the latest step; otherwise earlier
        // movement would be counted again.
        XCoord = x;
        YCoord = y;
    }
    if (RightMouseDown && !MouseFree) {
        const long double dz = static_cast<long double>(y - ZCoord) / 10 * MSpeed;
        Depth = accumulate(Depth, -dz);
        Depth2 = accumulate(Depth2, -dz);
        ZCoord = y;
    }
    if (MouseFree && platform::getForegroundWindow() == hWindow) {
        platform::getCursorPos(&MPos);
        // The window starts at the screen origin, so the centre of (Width, Height) is its own.
        const std::int32_t cx = Width / 2;
        const std::int32_t cy = Height / 2;
        // Recentring after the read makes the next offset a fresh movement and keeps the pointer
        // off the screen edges. With MSpeed 1, a pointer 50 pixels right of centre gives turnX
        // 0.5; one at the centre adds nothing.
        platform::setCursorPos(cx, cy);
        const long double turnX = (static_cast<long double>(MPos.x) - cx) / 100 * MSpeed;
        const long double turnY = (static_cast<long double>(cy) - MPos.y) / 100 * MSpeed;
        XRot = accumulate(XRot, turnX);
        YRot = clampLook(accumulate(YRot, -turnY));
        XRot2 = accumulate(XRot2, turnX);
        YRot2 = clampLook(accumulate(YRot2, -turnY));
    }
}

std::intptr_t defaultHandling(platform::WindowHandle window, std::uint32_t message, std::intptr_t wParam,
                              std::intptr_t lParam)
{
    if (wParam == 0)
        platform::updateWindow(hStatus);
    return platform::defWindowProc(window, message, wParam, lParam);
}

}  // namespace

void SetGLMsg()
{
    lumora::waitWhileHidden();
    // getMessage would block on an empty queue and stall the frame loop, so it runs only when a
    // message is waiting.
    if (!platform::peekMessage(&Msg_, 0, 0, 0, platform::PM_NOREMOVE))
        return;
    platform::getMessage(&Msg_, 0, 0, 0);
    platform::translateMessage(&Msg_);
    platform::dispatchMessage(&Msg_);
}

std::intptr_t GLWndProc(platform::WindowHandle Window, std::uint32_t AMessage, std::intptr_t WParam,
                        std::intptr_t LParam)
{
    const auto x = static_cast<std::int32_t>(platform::lowWord(LParam));
    const auto y = static_cast<std::int32_t>(platform::highWord(LParam));
    switch (AMessage) {
        case platform::WM_CREATE:
            Active = true;
            return 0;
        case platform::WM_DESTROY:
            Active = false;
            platform::postQuitMessage(0);
            return 0;
        case platform::WM_PAINT: {
            platform::PaintStruct paint;
            platform::beginPaint(Window, &paint);
            platform::updateWindow(hStatus);
            platform::endPaint(Window, &paint);
            return 0;
        }
        case platform::WM_CONTEXTMENU:
            if (ShowMenuBar && CreateMouseMenu)
                CreateMouseMenu();
            break;
        case platform::WM_KEYDOWN:
            if (WParam == platform::VK_ESCAPE) {
                platform::sendMessage(hWindow, platform::WM_DESTROY, 0, 0);
                return 0;
            }
            // Esc has returned by now, so it is never marked down here.
            setKey(WParam, lumora::kKeyDown);
            break;
        case platform::WM_KEYUP:
            setKey(WParam, lumora::kKeyUp);
            MouseFree = false;
            break;
        case platform::WM_KILLFOCUS:
            // The release of a key let go in another window does not arrive here, so the key would
            // seem held.
            lumora::releaseHeldKeys();
            break;
        case platform::WM_COMMAND:
            if (ShowMenuBar && GetInputCommand)
                GetInputCommand(Window, AMessage, WParam, LParam);
            return 0;
        case platform::WM_MOUSEMOVE:
            mouseMove(x, y);
            break;
        case platform::WM_LBUTTONDOWN:
            platform::releaseCapture();
            // Capture keeps moves and the button release coming when the pointer leaves the window
            // during a drag.
            platform::setCapture(hWindow);
            LeftMouseDown = true;
            LeftMouseDown2 = true;
            XCoord = x;
            YCoord = y;
            SetMX = x;
            SetMY = y;
            break;
        case platform::WM_LBUTTONUP:
            platform::releaseCapture();
            LeftMouseDown = false;
            LeftMouseDown2 = false;
            XCoord = 0;
            YCoord = 0;
            SetMX = 0;
            SetMY = 0;
            break;
        case platform::WM_RBUTTONDOWN:
            platform::releaseCapture();
            platform::setCapture(hWindow);
            RightMouseDown = true;
            RightMouseDown2 = true;
            ZCoord = y;
            break;
        case platform::WM_RBUTTONUP:
            platform::releaseCapture();
            RightMouseDown = false;
            RightMouseDown2 = false;
            break;
        default:
            break;
    }
    return defaultHandling(Window, AMessage, WParam, LParam);
}

bool SetGLKey(char Key)
{
    // Where char is signed, codes from 128 up would otherwise give a negative index.
    return SetKey[static_cast<unsigned char>(Key)] != 0;
}
