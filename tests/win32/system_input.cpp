/*
 * Builds INPUT records and hands them to SendInput one at a time; clicks and taps are short
 * sequences of those single events. The message box helpers run on threads of their own because a
 * modal box holds up the thread that shows it. One waits and then types through the input queue,
 * the other sends the button its click directly.
 */
#include "tests/win32/system_input.h"

#include <windows.h>

#include "testing_support/wait.h"

namespace win32_test {

namespace {

void send(INPUT input)
{
    SendInput(1, &input, sizeof(INPUT));
}

INPUT mouse(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

INPUT key(int code, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = WORD(code);
    input.ki.wScan = WORD(MapVirtualKeyA(UINT(code), MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    return input;
}

// Polls for the box until the deadline; null when it never came.
HWND waitForBox(const std::string& caption, std::chrono::milliseconds timeout)
{
    HWND box = nullptr;
    // Keys from SendInput go to the foreground window, so finding the box is not enough: typing
    // sooner would reach whatever window is in front.
    const bool shown = testing_support::waitUntil(
        [&] {
            box = FindWindowA("#32770", caption.c_str());
            return box != nullptr && IsWindowVisible(box) && GetForegroundWindow() == box;
        },
        timeout);
    return shown ? box : nullptr;
}

}  // namespace

void moveTo(int x, int y)
{
    // Absolute positions run from 0 to 65535 across the screen; rounding up lands on the pixel
    // whether the system scales by 65535 / (size - 1) or by 65536 / size.
    const auto scaled = [](int position, int size) {
        // Adding size - 2 before dividing by size - 1 rounds up: pixel 400 of 800 gives 32809,
        // which maps back to 400 by either scale. The size must exceed 1.
        return LONG((position * 65535LL + size - 2) / (size - 1));
    };
    INPUT input = mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
    input.mi.dx = scaled(x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = scaled(y, GetSystemMetrics(SM_CYSCREEN));
    send(input);
}

void buttonPress(Button button)
{
    send(mouse(button == Button::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN));
}

void buttonRelease(Button button)
{
    send(mouse(button == Button::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP));
}

void click(int x, int y)
{
    // The button events carry no position and act where the pointer is, so the move goes first.
    moveTo(x, y);
    buttonPress(Button::Left);
    buttonRelease(Button::Left);
}

void keyPress(int code)
{
    send(key(code, 0));
}

void keyRelease(int code)
{
    send(key(code, KEYEVENTF_KEYUP));
}

void tap(int code)
{
    keyPress(code);
    keyRelease(code);
}

std::thread typeIntoMessageBox(const std::string& caption, std::string keys,
                               std::chrono::milliseconds timeout)
{
    return std::thread([caption, keys, timeout] {
        if (waitForBox(caption, timeout) == nullptr)
            return;
        // Without the cast a code above 127 could turn negative where char is signed.
        for (char k : keys) tap(static_cast<unsigned char>(k));
    });
}

std::thread clickInMessageBox(const std::string& caption, int button, const std::atomic<bool>& answered,
                              std::chrono::milliseconds timeout)
{
    // answered is captured by reference, so it must outlive the thread; the caption is copied.
    return std::thread([caption, button, &answered, timeout] {
        // Clicks again until the box answers: a click before the box takes input is lost.
        testing_support::waitUntil(
            [&] {
                const HWND box = FindWindowA("#32770", caption.c_str());
                if (box != nullptr && IsWindowVisible(box))
                    SendMessageA(GetDlgItem(box, button), BM_CLICK, 0, 0);
                return answered.load();
            },
            timeout, std::chrono::milliseconds(50));
    });
}

}  // namespace win32_test
