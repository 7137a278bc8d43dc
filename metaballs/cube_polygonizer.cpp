/*
 * Defines the triangle counter and the colour switch that emitVertex reads per vertex.
 */
#include "metaballs/LUMO_MetaBalls.h"

int NumTriangles;
bool EnableSmoothColor;

void SmoothColorOn()
{
    EnableSmoothColor = true;
}

void SmoothColorOff()
{
    EnableSmoothColor = false;
}
