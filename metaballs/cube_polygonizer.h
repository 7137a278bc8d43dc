// The marching-cubes cell polygonizer (included by LUMO_MetaBalls.h).
#pragma once

#include <climits>

#include "framework/LumoraNormals.h"
#include "framework/LumoraRuntime.h"

namespace metaballs {

// The fixed mode of every surface pass's primitive (GL_TRIANGLES).
constexpr unsigned kTrianglesMode = 4;

// Grey level of the per-vertex colour: |V| rounded to single, plus 0.1, rounded to single.
float smoothColorLevel(const TGLVector& V);

template <class Receiver>
inline void emitVertex(const TGLVector& V, Receiver& Out)
{
    if (EnableSmoothColor) {
        const float level = smoothColorLevel(V);
        Out.color3f(level, level, level);
    }
    Out.texCoord2fv(&V.X);
    Out.vertex3fv(&V.X);
}

}  // namespace metaballs

template <class Receiver>
void TrianglesCube(const TGridCube& Grid, Receiver& Out)
{
    int CubeIndex = 0;
    for (int k = 0; k < 8; ++k) {
        // A NaN fails the test and counts as outside; exactly 1.0 counts as inside.
        if (!(Grid.P[k]->Value >= 1.0f))
            CubeIndex |= 1 << k;
    }
    const int edges = EdgeTable[CubeIndex];
    if (edges == 0)
        return;

    TGLVector VertList[12];
    for (int e = 0; e < 12; ++e) {
        if (edges & (1 << e)) {
            const TGridPoint& first = *Grid.P[metaballs::kEdgeCorners[e][0]];
            const TGridPoint& second = *Grid.P[metaballs::kEdgeCorners[e][1]];
            VertList[e] = Interpolate(first.P, second.P, first.Value, second.Value);
        }
    }

    // Every row holds edge numbers 0..11 in triples and ends in -1 by entry 15 at the
    // latest (checked when the table is compiled), so the walk stays inside both arrays.
    const int* row = TriangleTable[CubeIndex];
    for (int I = 0; row[I] != -1; I += 3) {
        const TGLVector& first = VertList[row[I]];
        const TGLVector& second = VertList[row[I + 1]];
        const TGLVector& third = VertList[row[I + 2]];
        FindNormal(first.X, first.Y, first.Z, second.X, second.Y, second.Z, third.X, third.Y, third.Z);
        Out.setNormal();
        metaballs::emitVertex(first, Out);
        metaballs::emitVertex(second, Out);
        metaballs::emitVertex(third, Out);
        if (NumTriangles == INT_MAX)
            lumora::runError(lumora::RunError::Overflow, "TrianglesCube");
        ++NumTriangles;
    }
}
