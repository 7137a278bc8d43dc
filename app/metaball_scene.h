// The metaball scene program: four spherical field sources forming one blobby surface,
// drawn every frame in the Lumora window. A, D, W and S move the first source, R resets the
// scene, the digits 1 to 8 choose the grid resolution, Esc quits; a left drag turns the
// view and a right drag moves it nearer or farther. Ctrl+S saves the surface on screen as the
// next free metaball-NNNN.stl in the working folder.
#pragma once

#include <cstdint>

#include "metaballs/LUMO_MetaBalls.h"

// The surface object, holding the grid quality.
extern TGLMetaBall Ball;

// The four field sources, created once by OpenGL_CreateList and never freed. Balls[0] is the
// small source the keys move.
extern TMetaSphere* Balls[4];

// Grid quality for a digit index 0..7 (10, 20, 32, 40, 50, 64, 85, 100); any other Num
// comes back unchanged.
std::int32_t SelectQuality(std::int32_t Num);

// One-time set-up once the window's context is current: text lists, the grid at quality 40
// and the four sources at their start positions.
void OpenGL_CreateList();

// One frame: view, light marker, the surface, then the keys' effects for the next frame.
void OpenGL_Draw();

// The whole program: the full-screen question, the window, the set-up, the frame loop while
// the window is active, and the teardown. Returns the process's exit code.
int MetaballScene();

// The program's steps, for the benchmarks and tests that run the scene in a window of their own.
namespace metaball_scene {

// The view, the material and the light, once the window's context is current.
void setUpView();

// The window as the program opens it (arrow cursor, system icon; the given client size, or the
// whole screen), then setUpView and OpenGL_CreateList.
void openScene(const char* title, int width, int height, bool fullScreen);

// Whether the surface is drawn by the literal pass (every point evaluated, every call
// immediate) instead of the culled pass through vertex arrays; LUMORA_LITERAL_PASS chooses
// at start.
void useLiteralPass(bool literal);

// One turn of the program's loop: clear, one waiting message, OpenGL_Draw, the buffer swap.
void drawFrame();

}  // namespace metaball_scene
