#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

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

// Has the kernel back both arrays with memory at once, without changing a byte of them
// (they stay zero). Otherwise the first build of a high quality pays a page fault per 4 KiB
// of the 80 MB it reaches, a hitch of about 100 ms in the middle of the program; this way
// it is paid once, with the first build. Where the hint is unknown, nothing changes.
void prefaultArrays()
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto populate = [page](void* start, std::size_t size) {
        const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(start) + page - 1) & ~(page - 1);
        const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(start) + size) & ~(page - 1);
        if (last > first)
            madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
    };
    populate(MB_GRID, sizeof MB_GRID);
    populate(MB_CUBES, sizeof MB_CUBES);
#endif
}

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
    if (lastQuality == 0)
        prefaultArrays();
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
            // The four point rows the cells' corners lie in (see metaballs::kCornerOffsets).
            TGridPoint* r00 = MB_GRID[X][Y];
            TGridPoint* r10 = MB_GRID[X + 1][Y];
            TGridPoint* r01 = MB_GRID[X][Y + 1];
            TGridPoint* r11 = MB_GRID[X + 1][Y + 1];
            for (int Z = firstZ; Z < Quality; ++Z) {
                PGridPoint* corner = cubes[Z].P;
                corner[0] = r00 + Z;
                corner[1] = r10 + Z;
                corner[2] = r10 + Z + 1;
                corner[3] = r00 + Z + 1;
                corner[4] = r01 + Z;
                corner[5] = r11 + Z;
                corner[6] = r11 + Z + 1;
                corner[7] = r01 + Z + 1;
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
