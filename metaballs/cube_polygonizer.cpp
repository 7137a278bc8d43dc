#include <cmath>

#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/gl_receiver.h"

int NumTriangles;
bool EnableSmoothColor;

TGLVector Interpolate(const TGLVector& C1, const TGLVector& C2, float Val1, float Val2)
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

float smoothColorLevel(const TGLVector& V)
{
    const double x = V.X;
    const double y = V.Y;
    const double z = V.Z;
    const float Dist = static_cast<float>(std::sqrt(x * x + y * y + z * z));
    return static_cast<float>(Dist + 0.1);
}

}  // namespace metaballs

void SetSmoothColor(const TGLVector& V)
{
    const float level = metaballs::smoothColorLevel(V);
    glColor3f(level, level, level);
}

void SmoothColorOn() { EnableSmoothColor = true; }

void SmoothColorOff() { EnableSmoothColor = false; }

void TrianglesCube(const TGridCube& Grid)
{
    metaballs::GlReceiver gl;
    TrianglesCube(Grid, gl);
}
