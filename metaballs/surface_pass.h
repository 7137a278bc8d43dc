// The per-frame surface pass (included by LUMO_MetaBalls.h).
#pragma once

namespace metaballs {

// Ends the process with a range-check error unless 1 <= Quality <= MB_MAXQUALITY and
// InitMetaBall has linked every cell the pass will visit.
void checkPassQuality(int Quality, const char* where);

// Writes the summed field of B into the Value of every point 0..Quality on each axis.
void evaluateField(SourceSpan B, int Quality);

}  // namespace metaballs

template <class Receiver>
void TMetaBall::DrawBalls(metaballs::SourceSpan B, int Quality, Receiver& Out)
{
    metaballs::checkPassQuality(Quality, "TMetaBall.DrawBalls");
    NumTriangles = 0;
    // Every value is refreshed before the first cell reads one, so all cells of a pass see
    // the same source positions.
    metaballs::evaluateField(B, Quality);
    Out.begin(metaballs::kTrianglesMode);
    for (int X = 0; X < Quality; ++X) {
        for (int Y = 0; Y < Quality; ++Y) {
            for (int Z = 0; Z < Quality; ++Z)
                TrianglesCube(MB_CUBES[X][Y][Z], Out);
        }
    }
    Out.end();
}
