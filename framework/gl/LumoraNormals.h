// Face normals: one current normal kept in FNormal, computed from a triangle's
// three vertices by FindNormal and handed to GL by SetNormal.
#pragma once

#include <cmath>
#include <cstddef>

// The most recent FindNormal result: x, y, z at indices 0, 1, 2. Zero at start.
extern double FNormal[3];

// Unit normal of the triangle V1, V2, V3: the normalised (V1 - V2) x (V2 - V3), which
// faces a viewer who sees V1, V2, V3 counter-clockwise. A degenerate triangle gives
// (0, 0, 0). Overwrites FNormal; needs no GL context.
void FindNormal(double V1x, double V1y, double V1z, double V2x, double V2y, double V2z, double V3x,
                double V3y, double V3z);

// glNormal3f with FNormal, each component narrowed to single precision.
void SetNormal();

// FindNormal's final rescaling: divides the first three elements of Vector by their
// length taken in single precision (a zero length counts as 1). Count is the number
// of elements Vector holds; fewer than three ends the process with a range-check error.
void ReduceToUnit(double* Vector, std::size_t Count);

namespace lumora {

// ReduceToUnit on the three elements of v.
inline void reduceToUnit3(double* v)
{
    const double sumOfSquares = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // So close to 1 the square root rounds to exactly 1 in single precision, and x / 1 is
    // x: FindNormal's unit vectors end here without a second square root.
    if (std::fabs(sumOfSquares - 1.0) <= 0x1p-28)
        return;
    float len = static_cast<float>(std::sqrt(sumOfSquares));
    if (len == 0.0f)
        len = 1.0f;
    if (len == 1.0f)
        return;
    v[0] = v[0] / len;
    v[1] = v[1] / len;
    v[2] = v[2] / len;
}

// What FindNormal leaves in FNormal, written to N instead.
inline void faceNormal(double V1x, double V1y, double V1z, double V2x, double V2y, double V2z, double V3x,
                       double V3y, double V3z, double* N)
{
    const double ax = V1x - V2x;
    const double ay = V1y - V2y;
    const double az = V1z - V2z;
    const double bx = V2x - V3x;
    const double by = V2y - V3y;
    const double bz = V2z - V3z;
    N[0] = ay * bz - az * by;
    N[1] = az * bx - ax * bz;
    N[2] = ax * by - ay * bx;
    const double sumOfSquares = N[0] * N[0] + N[1] * N[1] + N[2] * N[2];
    double length = std::sqrt(sumOfSquares);
    if (length == 0.0)
        length = 1.0;
    N[0] = N[0] / length;
    N[1] = N[1] / length;
    N[2] = N[2] / length;
    reduceToUnit3(N);
}

}  // namespace lumora
