// The drawing half of the mouse-driven camera: applies the zoom distance and the two
// rotation angles that the window procedure accumulates from drags (LumoraInput.h).
#pragma once

#include <cstdint>

#include "framework/gl/LumoraTypes.h"

// Axis arrangements for SetGLMouseMove.
constexpr std::int32_t GL_M0 = 0;  // translate along -z; turn about x, then y
constexpr std::int32_t GL_MX = 1;  // translate along -y; turn about x, then z
constexpr std::int32_t GL_MY = 2;  // translate along -x; turn about -z, then y
constexpr std::int32_t GL_MZ = 3;  // translate along -z; turn about y, then x

// The translation applied by the last SetGLMouseMove with a known arrangement.
extern TGLVertex My;

// Stores Speed in MSpeed, then multiplies the translation by -Depth and the rotations by
// XRot and YRot of arrangement XYZ onto the current matrix. An unknown XYZ changes no matrix.
void SetGLMouseMove(std::int32_t XYZ, std::int32_t Speed);
