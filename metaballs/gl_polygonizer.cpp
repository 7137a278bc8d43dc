// The polygonizer's calls that go to OpenGL, apart from its state (cube_polygonizer.cpp), so
// that a program that only collects triangles links no OpenGL.
#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/gl_receiver.h"

void SetSmoothColor(const TGLVector& V)
{
    const float level = metaballs::smoothColorLevel(V);
    glColor3f(level, level, level);
}

void TrianglesCube(const TGridCube& Grid)
{
    metaballs::GlReceiver gl;
    TrianglesCube(Grid, gl);
}
