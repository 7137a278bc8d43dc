/*
 * Computes a triangle's unit normal into the shared FNormal and passes it to GL. FindNormal takes
 * the cross product of two edges, divides it by its double-precision length and lets ReduceToUnit
 * do a last single-precision rescaling; SetNormal then sends whatever FNormal holds, so FindNormal
 * has to run first for each face.
 */
#include "framework/LumoraNormals.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>

#include "framework/LumoraRuntime.h"

double FNormal[3];

void ReduceToUnit(double* Vector, std::size_t Count)
{
    if (Vector == nullptr)
        lumora::runError(lumora::RunError::NullObject, "ReduceToUnit");
    // Count is used only for this check; the arithmetic below reads and writes exactly three
    // elements.
    lumora::checkRange(static_cast<long long>(Count), 3, std::numeric_limits<long long>::max(),
                       "ReduceToUnit");
    float len = static_cast<float>(
        std::sqrt(Vector[0] * Vector[0] + Vector[1] * Vector[1] + Vector[2] * Vector[2]));
    if (len == 0.0f)
        len = 1.0f;
    // FindNormal hands over unit vectors, whose single length is exactly 1; x / 1 is x.
    if (len == 1.0f)
        return;
    Vector[0] = Vector[0] / len;
    Vector[1] = Vector[1] / len;
    Vector[2] = Vector[2] / len;
}

void FindNormal(double V1x, double V1y, double V1z, double V2x, double V2y, double V2z, double V3x,
                double V3y, double V3z)
{
    // For (0,0,0), (1,0,0), (0,1,0) the edges are (-1,0,0) and (1,-1,0), and their cross product
    // is (0,0,1).
    const double ax = V1x - V2x;
    const double ay = V1y - V2y;
    const double az = V1z - V2z;
    const double bx = V2x - V3x;
    const double by = V2y - V3y;
    const double bz = V2z - V3z;
    FNormal[0] = ay * bz - az * by;
    FNormal[1] = az * bx - ax * bz;
    FNormal[2] = ax * by - ay * bx;
    const double sumOfSquares = FNormal[0] * FNormal[0] + FNormal[1] * FNormal[1] + FNormal[2] * FNormal[2];
    double length = std::sqrt(sumOfSquares);
    if (length == 0.0)
        length = 1.0;
    FNormal[0] = FNormal[0] / length;
    FNormal[1] = FNormal[1] / length;
    FNormal[2] = FNormal[2] / length;
    ReduceToUnit(FNormal, 3);
}

void SetNormal()
{
    glNormal3f(static_cast<float>(FNormal[0]), static_cast<float>(FNormal[1]),
               static_cast<float>(FNormal[2]));
}
