#include <cstddef>
#include <cstdint>

#include "framework/gl/LumoraRuntime.h"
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

std::uint32_t PGridPoint::slotOf(const TGridPoint* Point)
{
    if (Point == nullptr)
        return 0;
    const auto first = reinterpret_cast<std::uintptr_t>(&MB_GRID[0][0][0]);
    const auto address = reinterpret_cast<std::uintptr_t>(Point);
    const std::uintptr_t offset = address - first;
    if (address < first || offset / sizeof(TGridPoint) >= kPointCount || offset % sizeof(TGridPoint) != 0)
        lumora::runError(lumora::RunError::RangeCheck, "PGridPoint");
    return static_cast<std::uint32_t>(offset / sizeof(TGridPoint)) + 1;
}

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
            TGridCube* cubes = MB_CUBES[X][Y];
            // The four point rows the cells' corners lie in (see metaballs::kCornerOffsets),
            // as flattened indices of MB_GRID.
            constexpr std::uint32_t kStepY = MB_MAXQUALITY + 1;
            constexpr std::uint32_t kStepX = kStepY * kStepY;
            const std::uint32_t r00 =
                static_cast<std::uint32_t>(X) * kStepX + static_cast<std::uint32_t>(Y) * kStepY;
            const std::uint32_t r10 = r00 + kStepX;
            const std::uint32_t r01 = r00 + kStepY;
            const std::uint32_t r11 = r10 + kStepY;
            for (int Z = firstZ; Z < Quality; ++Z) {
                const auto z = static_cast<std::uint32_t>(Z);
                PGridPoint* corner = cubes[Z].P;
                corner[0] = PGridPoint::atIndex(r00 + z);
                corner[1] = PGridPoint::atIndex(r10 + z);
                corner[2] = PGridPoint::atIndex(r10 + z + 1);
                corner[3] = PGridPoint::atIndex(r00 + z + 1);
                corner[4] = PGridPoint::atIndex(r01 + z);
                corner[5] = PGridPoint::atIndex(r11 + z);
                corner[6] = PGridPoint::atIndex(r11 + z + 1);
                corner[7] = PGridPoint::atIndex(r01 + z + 1);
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
