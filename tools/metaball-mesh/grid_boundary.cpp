#include "grid_boundary.h"

namespace metaball_mesh {

bool surfaceMeetsBoundary(metaballs::SourceSpan B, int Quality)
{
    // The box's surface is connected, so two of its points on different sides mean a lattice
    // edge on it that the surface crosses.
    bool seenInside = false;
    bool seenOutside = false;
    for (int X = 0; X <= Quality; ++X) {
        for (int Y = 0; Y <= Quality; ++Y) {
            const bool onSide = X == 0 || X == Quality || Y == 0 || Y == Quality;
            const int step = onSide ? 1 : Quality;
            for (int Z = 0; Z <= Quality; Z += step) {
                // The drawing pass's rule: inside when the value is at least 1.0.
                if (TMetaBall::CheckAllSphere(B, MB_GRID[X][Y][Z].P) >= 1.0f)
                    seenInside = true;
                else
                    seenOutside = true;
                if (seenInside && seenOutside)
                    return true;
            }
        }
    }
    return false;
}

}  // namespace metaball_mesh
