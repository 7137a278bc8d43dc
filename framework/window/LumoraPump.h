// The message pump and the window procedure of the framework's window. The
// procedure turns keyboard and mouse messages into the input state of
// LumoraInput.h and ends the window's life in Active on Esc or destruction.
#pragma once

#include <cstdint>

#include "framework/gl/LumoraInput.h"
#include "platform/message_queue.h"
#include "platform/types.h"

// Buffer of the message SetGLMsg is handling.
extern platform::Message Msg_;
// Pointer position read in mouse-look mode, screen coordinates.
extern platform::Point MPos;

// Handles at most one waiting message; call once per frame. A WM_QUIT is taken and
// dispatched like any other message and ends nothing. While the window is on no screen
// (lumora::waitWhileHidden) it first waits, handling messages as they come, so a loop draws
// no frames nobody sees.
void SetGLMsg();

// Window procedure of the "GLWindow" class.
std::intptr_t GLWndProc(platform::WindowHandle Window, std::uint32_t AMessage, std::intptr_t WParam,
                        std::intptr_t LParam);

// True while the key whose virtual-key code equals the character code is down:
// upper-case letters and digits name their keys; 'a' (97) is the keypad 1 key.
bool SetGLKey(char Key);
