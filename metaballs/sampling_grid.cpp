#include "framework/LumoraRuntime.h"
#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/grid_state.h"

alignas(64) TGridPoint MB_GRID[MB_MAXQUALITY + 1][MB_MAXQUALITY + 1][MB_MAXQUALITY + 1];
alignas(64) TGridCube MB_CUBES[MB_MAXQUALITY][MB_MAXQUALITY][MB_MAXQUALITY];

namespace {

// Cells 0..linkedCells-1 on each axis have been linked by some build; the links of a
// cell depend only on its indices, so an older, larger build's links stay valid.
int linkedCells = 0;
int lastQuality = 0;

}  // namespace

namespace metaballs {

int builtQuality()
{
    return lastQuality;
}

int linkedQuality()
{
    return linkedCells;
}

void checkPassQuality(int Quality, const char* where)
{
    lumora::checkRange(Quality, 1, MB_MAXQUALITY, where);
    // Unlinked cells hold null corners: walking them would follow null links.
    lumora::checkRange(Quality, 1, linkedCells, where);
}

}  // namespace metaballs

void TGLMetaBall::InitMetaBall(int NewQuality)
{
    lumora::checkRange(NewQuality, 1, MB_MAXQUALITY, "TGLMetaBall.InitMetaBall");
    Quality = NewQuality;

    const float Incr = static_cast<float>(2.0 / Quality);
    const double XMin = -1.0;
    const double YMin = -1.0;
    const double ZMin = 1.0;
    // Points 0..Quality already hold exactly these positions when the last build had this
    // quality: only builds write them.
    if (Quality != lastQuality) {
        // X * Incr needs at most 31 bits, so each coordinate is exact in double and is
        // rounded once, to single.
        float PZ[MB_MAXQUALITY + 1];
        for (int Z = 0; Z <= Quality; ++Z) PZ[Z] = static_cast<float>(ZMin - Z * static_cast<double>(Incr));
        for (int X = 0; X <= Quality; ++X) {
            const float PX = static_cast<float>(X * static_cast<double>(Incr) + XMin);
            for (int Y = 0; Y <= Quality; ++Y) {
                const float PY = static_cast<float>(Y * static_cast<double>(Incr) + YMin);
                TGridPoint* row = MB_GRID[X][Y];
                for (int Z = 0; Z <= Quality; ++Z) row[Z].P = TGLVector{PX, PY, PZ[Z]};
            }
        }
    }

    // A cell's links depend only on its indices, so cells an earlier build linked already
    // hold the right ones; only the part of the range beyond them is written.
    for (int X = 0; X < Quality; ++X) {
        for (int Y = 0; Y < Quality; ++Y) {
            const int firstZ = X < linkedCells && Y < linkedCells ? linkedCells : 0;
            for (int Z = firstZ; Z < Quality; ++Z) {
                TGridCube& cube = MB_CUBES[X][Y][Z];
                for (int k = 0; k < 8; ++k) {
                    const int* offset = metaballs::kCornerOffsets[k];
                    cube.P[k] = &MB_GRID[X + offset[0]][Y + offset[1]][Z + offset[2]];
                }
            }
        }
    }
    if (Quality > linkedCells)
        linkedCells = Quality;
    lastQuality = Quality;
}

TMetaSphere* TGLMetaBall::AddMetaBall(const TGLVector& Pos, float Radius)
{
    return TMetaSphere::Create(Pos, Radius);
}

TGLVector TGLMetaBall::GetPos(const TMetaSphere* Ball) const
{
    if (Ball == nullptr)
        lumora::runError(lumora::RunError::NullObject, "TGLMetaBall.GetPos");
    return Ball->msOrigin;
}

void TGLMetaBall::SetPos(TMetaSphere* Ball, const TGLVector& Pos)
{
    if (Ball == nullptr)
        lumora::runError(lumora::RunError::NullObject, "TGLMetaBall.SetPos");
    Ball->msOrigin = Pos;
}
