#include "metaballs/LUMO_Collision.h"

// A double intermediate has more than twice the bits of a single, so rounding it to
// single gives the correctly rounded result of any wider evaluation.
TGLVector VecAdd(const TGLVector& Point1, const TGLVector& Point2)
{
    return GLVector(static_cast<double>(Point1.X) + Point2.X, static_cast<double>(Point1.Y) + Point2.Y,
                    static_cast<double>(Point1.Z) + Point2.Z);
}

TGLVector VecSub(const TGLVector& Point1, const TGLVector& Point2)
{
    return GLVector(static_cast<double>(Point1.X) - Point2.X, static_cast<double>(Point1.Y) - Point2.Y,
                    static_cast<double>(Point1.Z) - Point2.Z);
}
