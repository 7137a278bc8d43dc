/*
 * Computes the field at a point: CheckAllSphere adds up each source's PointInSphere in span order,
 * and a sphere answers with squared radius over squared distance.
 */
#include "framework/gl/LumoraRuntime.h"
#include "metaballs/LUMO_MetaBalls.h"

TMetaBall::~TMetaBall() = default;

float TMetaBall::PointInSphere(float, float, float) const
{
    lumora::runError(lumora::RunError::AbstractMethod, "TMetaBall.PointInSphere");
}

float TMetaBall::CheckAllSphere(metaballs::SourceSpan B, const TGLVector& P)
{
    // An empty span returns this 0, which is below the threshold of 1 and so outside.
    float Sum = 0.0f;
    for (const TMetaBall* ball : B) {
        if (ball == nullptr)
            lumora::runError(lumora::RunError::NullObject, "TMetaBall.CheckAllSphere");
        // A single sum is the correctly rounded double sum, rounded to single.
        Sum = Sum + ball->PointInSphere(P.X, P.Y, P.Z);
    }
    return Sum;
}

TMetaSphere* TMetaSphere::Create(const TGLVector& Pos, float Radius)
{
    return new TMetaSphere(Pos, Radius);
}

float TMetaSphere::PointInSphere(float X, float Y, float Z) const
{
    const double dx = static_cast<double>(X) - msOrigin.X;
    const double dy = static_cast<double>(Y) - msOrigin.Y;
    const double dz = static_cast<double>(Z) - msOrigin.Z;
    // Keep x and y summed before z: sumChunk adds in that order and must match bit for bit.
    const double distanceSquared = dx * dx + dy * dy + dz * dz;
    const double radius = msRadius;
    // Radius 0.5 at distance 1 gives 0.25; at the centre a nonzero radius gives infinity.
    return static_cast<float>(radius * radius / distanceSquared);
}
