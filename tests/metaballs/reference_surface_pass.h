// The surface pass read directly, kept to check the engine's pass against: every point
// through CheckAllSphere and its own position, then glBegin, every cell through
// TrianglesCube and its eight links, glEnd.
#pragma once

#include "metaballs/LUMO_MetaBalls.h"

namespace engine_test {

template <class Receiver>
void referenceDrawBalls(metaballs::SourceSpan B, int Quality, Receiver& Out)
{
    NumTriangles = 0;
    for (int X = 0; X <= Quality; ++X) {
        for (int Y = 0; Y <= Quality; ++Y) {
            for (int Z = 0; Z <= Quality; ++Z)
                MB_GRID[X][Y][Z].Value = TMetaBall::CheckAllSphere(B, MB_GRID[X][Y][Z].P);
        }
    }
    Out.begin(metaballs::kTrianglesMode);
    for (int X = 0; X < Quality; ++X) {
        for (int Y = 0; Y < Quality; ++Y) {
            for (int Z = 0; Z < Quality; ++Z) TrianglesCube(MB_CUBES[X][Y][Z], Out);
        }
    }
    Out.end();
}

}  // namespace engine_test
