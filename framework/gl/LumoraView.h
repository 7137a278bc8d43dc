// Viewport and projection set-up of the Lumora window: OpenGL_Init for the 3-D scene,
// OpenGL_I2D for a flat overlay. Each call rebuilds all the state it owns, so both may
// run every frame. Both need the window's rendering context to be current. The viewport covers
// the window's drawable (LumoraWindowSize.h); the projection keeps the ratio Width / Height.
#pragma once

// Overlay offsets written by every OpenGL_I2D, from the integer ratio Height div Width.
extern float OffX;
extern float OffY;

// Perspective view over the whole window, depth test and the fixed-function defaults the
// drawing relies on. Depth is the far plane (and the requested clear depth); the clear
// colour comes alpha first. Leaves GL_MODELVIEW selected with an identity matrix.
void OpenGL_Init(double Depth, double A, double R, double G, double B);

// Orthographic view 4 units across that keeps the window's aspect ratio vertically.
// Width must be non-zero and 2 * Height must fit 32 bits; otherwise the process ends
// with a run-time error.
void OpenGL_I2D(double A, double R, double G, double B);
