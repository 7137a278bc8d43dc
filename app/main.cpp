/*
 * Entry point of the metaball scene: the start-up call sees the arguments and help text first and
 * may end the run with its own exit code; otherwise the scene runs until its window is no longer
 * active.
 */
#include "app/metaball_scene.h"
#include "command_line/program_start.h"

namespace {

// The digit list mirrors SelectQuality, which gets the digit minus one: key 4 passes 3 and gives
// 40 cells, while R passes 4 and gives 50, like key 5.
constexpr const char* kHelp =
    "usage: metaball-scene [--help] [--version]\n"
    "Draws four metaballs, spherical field sources whose summed field forms one blobby surface,\n"
    "rebuilt every frame with marching cubes in an OpenGL window.\n"
    "It first asks \"Settare lo schermo intero?\" (full screen?): Si (S) covers the whole screen,\n"
    "No (N) opens an 800 x 600 window titled \"Creazione di metaball\".\n"
    "\n"
    "Keys (once per frame while held):\n"
    "  A / D      move the small source left / right\n"
    "  W / S      move it up / down\n"
    "  R          put all four sources back and rebuild the grid at 50 cells per axis\n"
    "  1 ... 8    grid resolution: 10, 20, 32, 40, 50, 64, 85, 100 cells per axis\n"
    "  Esc        quit (as does closing the window)\n"
    "Mouse: a left drag turns the view, a right drag moves it nearer or farther.\n"
    "\n"
    "Environment: LUMORA_SWAP_INTERVAL=0 draws frames as fast as the machine can instead of\n"
    "one per display refresh (the default, 1, where the OpenGL driver offers it).\n"
    "\n";

}  // namespace

int main(int argc, char** argv)
{
    // Tests whether a code came back, not its value, so an exit code of 0 also ends the program
    // here.
    if (const auto ended = program_start::startWindowProgram(argc, argv, "metaball-scene", kHelp))
        return *ended;
    return MetaballScene();
}
