#include "framework/LumoraRuntime.h"
#include "metaballs/LUMO_MetaBalls.h"

alignas(64) TGridPoint MB_GRID[MB_MAXQUALITY + 1][MB_MAXQUALITY + 1][MB_MAXQUALITY + 1];
alignas(64) TGridCube MB_CUBES[MB_MAXQUALITY][MB_MAXQUALITY][MB_MAXQUALITY];

namespace {

// Cells 0..linkedQuality-1 on each axis have been linked by some build; the links of a
// cell depend only on its indices, so an older, larger build's links stay valid.
int linkedQuality = 0;

}  // namespace

namespace metaballs {

void checkPassQuality(int Quality, const char* where)
{
    lumora::checkRange(Quality, 1, MB_MAXQUALITY, where);
    // Unlinked cells hold null corners: walking them would follow null links.
    lumora::checkRange(Quality, 1, linkedQuality, where);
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
    // X * Incr needs at most 31 bits, so each coordinate is exact in double and is
    // rounded once, to single.
    for (int X = 0; X <= Quality; ++X) {
        const float PX = static_cast<float>(X * static_cast<double>(Incr) + XMin);
        for (int Y = 0; Y <= Quality; ++Y) {
            const float PY = static_cast<float>(Y * static_cast<double>(Incr) + YMin);
            for (int Z = 0; Z <= Quality; ++Z) {
                const float PZ = static_cast<float>(ZMin - Z * static_cast<double>(Incr));
                MB_GRID[X][Y][Z].P = TGLVector{PX, PY, PZ};
            }
        }
    }

    for (int X = 0; X < Quality; ++X) {
        for (int Y = 0; Y < Quality; ++Y) {
            for (int Z = 0; Z < Quality; ++Z) {
                TGridCube& cube = MB_CUBES[X][Y][Z];
                for (int k = 0; k < 8; ++k) {
                    const int* offset = metaballs::kCornerOffsets[k];
                    cube.P[k] = &MB_GRID[X + offset[0]][Y + offset[1]][Z + offset[2]];
                }
            }
        }
    }
    if (Quality > linkedQuality)
        linkedQuality = Quality;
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
