// The marching-cubes cell polygonizer (included by LUMO_MetaBalls.h).
#pragma once

#include <climits>
#include <cmath>

#include "framework/gl/LumoraNormals.h"
#include "framework/gl/LumoraRuntime.h"

namespace metaballs {

// The fixed mode of every surface pass's primitive (GL_TRIANGLES).
constexpr unsigned kTrianglesMode = 4;

}  // namespace metaballs

// Included on its own, the module header comes first; it includes this file after what this
// file needs, and the surface pass, which needs kTrianglesMode above.
#include "metaballs/LUMO_MetaBalls.h"

inline TGLVector Interpolate(const TGLVector& C1, const TGLVector& C2, float Val1, float Val2)
{
    constexpr double kEpsilon = 1e-05;
    const double v1 = Val1;
    const double v2 = Val2;
    if (std::fabs(1.0 - v1) < kEpsilon)
        return C1;
    if (std::fabs(1.0 - v2) < kEpsilon)
        return C2;
    if (std::fabs(v1 - v2) < kEpsilon)
        return C1;
    const double mu = static_cast<float>((1.0 - v1) / (v2 - v1));
    return TGLVector{static_cast<float>(C1.X + mu * (static_cast<double>(C2.X) - C1.X)),
                     static_cast<float>(C1.Y + mu * (static_cast<double>(C2.Y) - C1.Y)),
                     static_cast<float>(C1.Z + mu * (static_cast<double>(C2.Z) - C1.Z))};
}

namespace metaballs {

// Grey level of the per-vertex colour: |V| rounded to single, plus 0.1, rounded to single.
inline float smoothColorLevel(const TGLVector& V)
{
    const double x = V.X;
    const double y = V.Y;
    const double z = V.Z;
    const float Dist = static_cast<float>(std::sqrt(x * x + y * y + z * z));
    return static_cast<float>(Dist + 0.1);
}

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

// TrianglesCube on the cell whose corners are Corner[0..7]. A null corner (a cell nothing
// has linked) is a null-object error: a compact link is dereferenced without a test.
template <class Receiver>
void polygonizeCell(const PGridPoint* Corner, Receiver& Out)
{
    for (int k = 0; k < 8; ++k) {
        if (!Corner[k])
            lumora::runError(lumora::RunError::NullObject, "TrianglesCube");
    }
    int CubeIndex = 0;
    for (int k = 0; k < 8; ++k) {
        // A NaN fails the test and counts as outside; exactly 1.0 counts as inside.
        if (!(Corner[k]->Value >= 1.0f))
            CubeIndex |= 1 << k;
    }
    const int edges = EdgeTable[CubeIndex];
    if (edges == 0)
        return;

    TGLVector VertList[12];
    for (int e = 0; e < 12; ++e) {
        if (edges & (1 << e)) {
            const TGridPoint& first = *Corner[kEdgeCorners[e][0]];
            const TGridPoint& second = *Corner[kEdgeCorners[e][1]];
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
        emitVertex(first, Out);
        emitVertex(second, Out);
        emitVertex(third, Out);
        if (NumTriangles == INT_MAX)
            lumora::runError(lumora::RunError::Overflow, "TrianglesCube");
        ++NumTriangles;
    }
}

}  // namespace metaballs

template <class Receiver>
void TrianglesCube(const TGridCube& Grid, Receiver& Out)
{
    metaballs::polygonizeCell(Grid.P, Out);
}
