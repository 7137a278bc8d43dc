/*
 * Defines the shared input state, which starts zeroed as static storage, and the release of held
 * keys.
 */
#include "framework/gl/LumoraInput.h"

std::int32_t SetKey[lumora::kSetKeyLast + 1];

bool LeftMouseDown;
bool RightMouseDown;
bool LeftMouseDown2;
bool RightMouseDown2;

bool MouseFree;

std::int32_t XCoord;
std::int32_t YCoord;
std::int32_t ZCoord;

std::int32_t SetMX;
std::int32_t SetMY;
std::int32_t SetOMX;
std::int32_t SetOMY;

float XRot;
float YRot;
float XRot2;
float YRot2;
float Depth;
float Depth2;

std::int32_t MSpeed;

void lumora::releaseHeldKeys()
{
    // Iterates by reference so the release reaches the table; with no key down, MouseFree keeps
    // its value.
    for (std::int32_t& key : SetKey) {
        if (key != kKeyUp) {
            key = kKeyUp;
            MouseFree = false;
        }
    }
}
