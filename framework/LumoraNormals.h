// Face normals: one current normal kept in FNormal, computed from a triangle's
// three vertices by FindNormal and handed to GL by SetNormal.
#pragma once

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
