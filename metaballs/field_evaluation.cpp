#include "metaballs/LUMO_MetaBalls.h"

namespace metaballs {

void evaluateField(SourceSpan B, int Quality)
{
    for (int X = 0; X <= Quality; ++X) {
        for (int Y = 0; Y <= Quality; ++Y) {
            for (int Z = 0; Z <= Quality; ++Z) {
                TGridPoint& point = MB_GRID[X][Y][Z];
                point.Value = TMetaBall::CheckAllSphere(B, point.P);
            }
        }
    }
}

}  // namespace metaballs
