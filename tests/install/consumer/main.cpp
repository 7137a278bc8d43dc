// Uses the installed headers exactly as the project does and runs one surface
// pass without any window: the count must be the reference one.
#include <cstdio>

#include "framework/Lumora.h"
#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/null_receiver.h"

int main()
{
    TGLMetaBall ball{};
    ball.InitMetaBall(MB_BASEQUALITY);
    TMetaBall* sources[] = {
        ball.AddMetaBall(GLVector(0, 0.2, 0), 0.15f),
        ball.AddMetaBall(GLVector(-0.5, 0, 0), 0.3f),
        ball.AddMetaBall(GLVector(0.5, 0, 0), 0.2f),
        ball.AddMetaBall(GLVector(0, 0.6, 0), 0.2f),
    };
    metaballs::NullReceiver receiver;
    TMetaBall::DrawBalls(sources, ball.Quality, receiver);
    // Linking a framework entry point proves the framework library and its
    // window-system dependencies resolve from the package.
    const bool keyDown = SetGLKey('A');
    std::printf("%d %d\n", NumTriangles, keyDown ? 1 : 0);
    return NumTriangles == 3704 && !keyDown ? 0 : 1;
}
