// Input through the system's own input queue (SendInput), for the Windows tests: it arrives
// as a person's would, through the window system's routing, capture and coalescing.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace win32_test {

enum class Button { Left, Right };

void moveTo(int x, int y);
void buttonPress(Button button);
void buttonRelease(Button button);
void click(int x, int y);
// Virtual-key codes.
void keyPress(int key);
void keyRelease(int key);
void tap(int key);

// A thread that waits (up to the timeout) for a message box titled `caption` to show and be the
// foreground window, then types `keys` (virtual-key codes, each pressed and released) into it.
// Join it after the box has answered.
std::thread typeIntoMessageBox(const std::string& caption, std::string keys,
                               std::chrono::milliseconds timeout = std::chrono::seconds(30));
// A thread that clicks the button with the dialog id `button` (IDYES, IDNO, IDOK) of the message
// box titled `caption` (BM_CLICK: the button's own press and release), again whenever a box of
// that caption shows, until `answered` is set or the timeout ends.
std::thread clickInMessageBox(const std::string& caption, int button, const std::atomic<bool>& answered,
                              std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace win32_test
