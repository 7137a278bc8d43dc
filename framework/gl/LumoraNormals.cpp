/*
 * Applies the header's inline normal arithmetic to the shared FNormal, and adds to ReduceToUnit
 * the argument checks that the inline version lacks.
 */
#include "framework/gl/LumoraNormals.h"

#include <limits>

#include "framework/gl/LumoraRuntime.h"

double FNormal[3];

void ReduceToUnit(double* Vector, std::size_t Count)
{
    // Both checks come first because reduceToUnit3 reads three elements unconditionally.
    if (Vector == nullptr)
        lumora::runError(lumora::RunError::NullObject, "ReduceToUnit");
    lumora::checkRange(static_cast<long long>(Count), 3, std::numeric_limits<long long>::max(),
                       "ReduceToUnit");
    lumora::reduceToUnit3(Vector);
}

void FindNormal(double V1x, double V1y, double V1z, double V2x, double V2y, double V2z, double V3x,
                double V3y, double V3z)
{
    lumora::faceNormal(V1x, V1y, V1z, V2x, V2y, V2z, V3x, V3y, V3z, FNormal);
}
