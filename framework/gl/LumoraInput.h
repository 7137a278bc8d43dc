// Keyboard and mouse state of the Lumora window. The window procedure (LumoraPump.h)
// writes it while messages are dispatched between frames; the view code reads it while
// a frame is drawn. Everything starts zero or false.
#pragma once

#include <cstdint>

#include "platform/messages.h"  // the virtual-key codes (platform::VK_ESCAPE...) that index SetKey

namespace lumora {

// Entries of the key table are 32-bit Booleans: true is stored with all bits set.
constexpr std::int32_t kKeyDown = -1;
constexpr std::int32_t kKeyUp = 0;

// Highest index of the key table; virtual-key codes (1..254) always fall inside it.
constexpr int kSetKeyLast = 500;

// Every key still down counts as released, as if each had had its key-up (which also ends
// mouse-look mode when one was down). Keys released while the window did not have the
// keyboard never send a key-up to it.
void releaseHeldKeys();

}  // namespace lumora

// Key-down state indexed by virtual-key code, 0..lumora::kSetKeyLast.
extern std::int32_t SetKey[lumora::kSetKeyLast + 1];

// A left- or right-button drag is in progress; the "2" copies always follow them.
extern bool LeftMouseDown;
extern bool RightMouseDown;
extern bool LeftMouseDown2;
extern bool RightMouseDown2;

// Mouse-look mode: the pointer is pulled back to the screen point (Width div 2,
// Height div 2) after every move and the offset turns the view. Any key release clears it.
extern bool MouseFree;

// Last client position of the left drag (0 when none), last y of the right drag.
extern std::int32_t XCoord;
extern std::int32_t YCoord;
extern std::int32_t ZCoord;

// Position of the last left-button press (0 after its release) and of the last move.
extern std::int32_t SetMX;
extern std::int32_t SetMY;
extern std::int32_t SetOMX;
extern std::int32_t SetOMY;

// View rotation angles in degrees (no wrap-around) and the zoom distance, with their
// second accumulators, which receive the same updates.
extern float XRot;
extern float YRot;
extern float XRot2;
extern float YRot2;
extern float Depth;
extern float Depth2;

// Factor applied to every mouse-driven change; set by SetGLMouseMove every frame.
// While it is 0 the mouse changes nothing.
extern std::int32_t MSpeed;
