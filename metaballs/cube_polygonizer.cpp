#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/gl_receiver.h"

int NumTriangles;
bool EnableSmoothColor;

void SetSmoothColor(const TGLVector& V)
{
    const float level = metaballs::smoothColorLevel(V);
    glColor3f(level, level, level);
}

void SmoothColorOn()
{
    EnableSmoothColor = true;
}

void SmoothColorOff()
{
    EnableSmoothColor = false;
}

void TrianglesCube(const TGridCube& Grid)
{
    metaballs::GlReceiver gl;
    TrianglesCube(Grid, gl);
}
