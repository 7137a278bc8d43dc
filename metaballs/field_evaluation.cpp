// The evaluation half of the surface pass.
//
// Straightforwardly, every point asks every source for PointInSphere. For spheres the
// separated terms (metaballs/separated_field.h) make a row of points along z cost one
// vectorised division per source and point, with the same operations in the same order, so
// every Value comes out bit for bit the same.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "framework/gl/LumoraRuntime.h"
#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/culled_pass.h"
#include "metaballs/function_clones.h"
#include "metaballs/grid_state.h"
#include "metaballs/separated_field.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace metaballs {

struct SphereAccess {
    static float radius(const TMetaSphere& sphere) { return sphere.msRadius; }
    static const TGLVector& origin(const TMetaSphere& sphere) { return sphere.msOrigin; }
};

std::uint64_t outsideBits[MB_MAXQUALITY + 1][MB_MAXQUALITY + 1][2];
RowSides rowSides[MB_MAXQUALITY + 1];

static_assert(kRowCapacity >= MB_MAXQUALITY + 1, "row buffer too small");
alignas(64) double xTerms[kMaxSeparatedSources][kRowCapacity];
alignas(64) double yTerms[kMaxSeparatedSources][kRowCapacity];
alignas(64) double zTerms[kMaxSeparatedSources][kRowCapacity];
double radiusSquared[kMaxSeparatedSources];

namespace {

constexpr int kGroup = 4;

int roundedRowLength(int Quality)
{
    return (Quality + 1 + kChunk - 1) & ~(kChunk - 1);
}

// Bit k set when total[k] is not >= 1.0 (NaN included), for the four values of a group.
inline unsigned groupOutsideMask(const float* total)
{
#if defined(__SSE2__)
    // cmpge is false for NaN, which therefore counts as outside.
    const int inside = _mm_movemask_ps(_mm_cmpge_ps(_mm_loadu_ps(total), _mm_set1_ps(1.0f)));
    return ~static_cast<unsigned>(inside) & 0xFu;
#else
    unsigned outside = 0;
    for (int k = 0; k < kGroup; ++k) {
        if (!(total[k] >= 1.0f))
            outside |= 1u << k;
    }
    return outside;
#endif
}

// The same for the eight values of a chunk.
inline unsigned outsideMask(const float* total)
{
    return groupOutsideMask(total) | groupOutsideMask(total + kGroup) << kGroup;
}

// Points 0..Quality of a row, as a mask of side bits.
struct RowPoints {
    explicit RowPoints(int Quality)
        : word{Quality >= 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << Quality) - 1,
               Quality < 64 ? 0 : (std::uint64_t{2} << (Quality - 64)) - 1}
    {
    }
    std::uint64_t word[2];
};

// Adds row Y, whose side bits are `outside`, to its plane's sides.
inline void addRowSides(RowSides& sides, int Y, const std::uint64_t* outside, const RowPoints& points)
{
    const std::uint64_t low = outside[0] & points.word[0];
    const std::uint64_t high = outside[1] & points.word[1];
    const std::uint64_t bit = std::uint64_t{1} << (Y & 63);
    sides.outside[Y >> 6] |= (low | high) != 0 ? bit : 0;
    sides.inside[Y >> 6] |= ((low ^ points.word[0]) | (high ^ points.word[1])) != 0 ? bit : 0;
}

// Stores one row of sums of the direct evaluation as the Values of points
// [X][Y][0..Quality], their side bits and the row's sides.
void storeRow(int X, int Y, int Quality, const float* sum, RowSides& sides)
{
    TGridPoint* row = MB_GRID[X][Y];
    for (int Z = 0; Z <= Quality; ++Z) row[Z].Value = sum[Z];
    std::uint64_t outside[2] = {0, 0};
    const int length = roundedRowLength(Quality);
    for (int Z = 0; Z < length; Z += kChunk)
        outside[Z >> 6] |= static_cast<std::uint64_t>(outsideMask(sum + Z)) << (Z & 63);
    outsideBits[X][Y][0] = outside[0];
    outsideBits[X][Y][1] = outside[1];
    addRowSides(sides, Y, outside, RowPoints(Quality));
}

// Squared distance along one axis from the grid coordinates to the source's coordinate.
void fillTerms(double* terms, const float* coordinates, int count, float origin)
{
    for (int i = 0; i < count; ++i) {
        const double d = static_cast<double>(coordinates[i]) - origin;
        terms[i] = d * d;
    }
    for (int i = count; i < kRowCapacity; ++i) terms[i] = 1.0;  // padding lanes: any finite value
}

}  // namespace

bool prepareSeparatedField(SourceSpan B, int Quality)
{
    if (B.size() > static_cast<std::size_t>(kMaxSeparatedSources) || Quality > builtQuality())
        return false;
    for (const TMetaBall* ball : B) {
        if (typeid(*ball) != typeid(TMetaSphere))
            return false;
    }
    float px[kRowCapacity], py[kRowCapacity], pz[kRowCapacity];
    for (int i = 0; i <= Quality; ++i) {
        px[i] = MB_GRID[i][0][0].P.X;
        py[i] = MB_GRID[0][i][0].P.Y;
        pz[i] = MB_GRID[0][0][i].P.Z;
    }
    int s = 0;
    for (const TMetaBall* ball : B) {
        const auto& sphere = static_cast<const TMetaSphere&>(*ball);
        const TGLVector& origin = SphereAccess::origin(sphere);
        const double radius = SphereAccess::radius(sphere);
        radiusSquared[s] = radius * radius;
        fillTerms(xTerms[s], px, Quality + 1, origin.X);
        fillTerms(yTerms[s], py, Quality + 1, origin.Y);
        fillTerms(zTerms[s], pz, Quality + 1, origin.Z);
        ++s;
    }
    return true;
}

// The hot loop: one division per source and point of the slab. Cloned for AVX2, with a
// baseline fallback chosen at load time.
LUMORA_FUNCTION_CLONES("avx512f", "avx2", "default")
void evaluateSeparatedSlab(int X, int Quality, int sources)
{
    const int length = roundedRowLength(Quality);
    const RowPoints points(Quality);
    RowSides sides{};
    for (int Y = 0; Y <= Quality; ++Y) {
        double xy[kMaxSeparatedSources];
        for (int s = 0; s < sources; ++s) xy[s] = xTerms[s][X] + yTerms[s][Y];
        // Eight points at a time, their sums kept in registers while the sources are added
        // in order: the divisions of all sources can then overlap. Each chunk's sums go
        // straight to the points and to the side bits.
        TGridPoint* row = MB_GRID[X][Y];
        std::uint64_t outside[2] = {0, 0};
        for (int Z = 0; Z < length; Z += kChunk) {
            alignas(32) float total[kChunk];
            sumChunk(xy, sources, Z, total);
            outside[Z >> 6] |= static_cast<std::uint64_t>(outsideMask(total)) << (Z & 63);
            if (Z + kChunk <= Quality + 1) {
                for (int k = 0; k < kChunk; ++k) row[Z + k].Value = total[k];
            } else {
                for (int k = 0; Z + k <= Quality; ++k) row[Z + k].Value = total[k];
            }
        }
        outsideBits[X][Y][0] = outside[0];
        outsideBits[X][Y][1] = outside[1];
        addRowSides(sides, Y, outside, points);
    }
    rowSides[X] = sides;
}

namespace {

// The first and the last sub-block holding points of plane (or row) I: a point on a
// sub-block boundary belongs to the sub-blocks on both sides.
inline int firstSubBlockOf(int I)
{
    return I > 0 && I % kSubBlockCells == 0 ? I / kSubBlockCells - 1 : I / kSubBlockCells;
}

inline int lastSubBlockOf(int I, int subBlocks)
{
    return std::min(I / kSubBlockCells, subBlocks - 1);
}

// Writes the sums of the points of a chunk whose bits are set in `points` as their Values.
inline void storeChunk(TGridPoint* chunk, unsigned points, const float* sums)
{
    for (; points != 0; points &= points - 1) {
        const int k = __builtin_ctz(points);
        chunk[k].Value = sums[k];
    }
}

// Evaluates the points of crossable sub-blocks of row [X][Y], whose plane's rows of sub-blocks
// are `rows`, and gives the row's side bits; returns how many points it evaluated.
__attribute__((always_inline)) inline int evaluateCulledRow(int X, int Y, int subBlocks, int sources,
                                                            const SubBlockRow* rows, std::uint64_t* outside)
{
    const int sy0 = firstSubBlockOf(Y), sy1 = lastSubBlockOf(Y, subBlocks);
    std::uint64_t pending[2];
    for (int w = 0; w < 2; ++w) {
        outside[w] = ~(rows[sy0].inside.word[w] | rows[sy1].inside.word[w]);
        pending[w] = rows[sy0].crossable.word[w] | rows[sy1].crossable.word[w];
    }
    if ((pending[0] | pending[1]) == 0)
        return 0;
    int evaluated = 0;
    double xy[kMaxSeparatedSources];
    for (int s = 0; s < sources; ++s) xy[s] = xTerms[s][X] + yTerms[s][Y];
    TGridPoint* row = MB_GRID[X][Y];
    // Whole chunks, aligned, where one holds a point to evaluate (a byte of the row's bits);
    // the other points' sides are known already.
    for (int w = 0; w < 2; ++w) {
        for (std::uint64_t chunks = pending[w]; chunks != 0;) {
            const int shift = __builtin_ctzll(chunks) & ~(kChunk - 1);
            const auto chunkPoints = static_cast<unsigned>(chunks >> shift & 0xFF);
            chunks &= ~(std::uint64_t{0xFF} << shift);
            const int Z = 64 * w + shift;
            alignas(32) float sums[kChunk];
            sumChunk(xy, sources, Z, sums);
            storeChunk(row + Z, chunkPoints, sums);
            const std::uint64_t evaluatedBits = std::uint64_t{chunkPoints} << shift;
            const std::uint64_t outsideFound = std::uint64_t{outsideMask(sums)} << shift;
            outside[w] = (outside[w] & ~evaluatedBits) | (outsideFound & evaluatedBits);
            evaluated += __builtin_popcount(chunkPoints);
        }
    }
    return evaluated;
}

}  // namespace

LUMORA_FUNCTION_CLONES("avx512f", "avx2", "default") int evaluateCulledSlab(int X, int Quality, int sources)
{
    const int subBlocks = (Quality + kSubBlockCells - 1) / kSubBlockCells;
    // Per row of sub-blocks of this plane: the points of crossable sub-blocks, and of inside
    // ones (a point in both an inside and an outside sub-block cannot be).
    SubBlockRow rows[kMaxSubBlocks];
    const int sx0 = firstSubBlockOf(X), sx1 = lastSubBlockOf(X, subBlocks);
    std::uint64_t marked = 0;
    for (int sy = 0; sy < subBlocks; ++sy) {
        for (int w = 0; w < 2; ++w) {
            rows[sy].crossable.word[w] =
                subBlockRows[sx0][sy].crossable.word[w] | subBlockRows[sx1][sy].crossable.word[w];
            rows[sy].inside.word[w] =
                subBlockRows[sx0][sy].inside.word[w] | subBlockRows[sx1][sy].inside.word[w];
            marked |= rows[sy].crossable.word[w] | rows[sy].inside.word[w];
        }
    }

    const RowPoints points(Quality);
    RowSides sides{};
    if (marked == 0) {
        // A plane wholly outside the surface, as far from it as most are.
        for (int Y = 0; Y <= Quality; ++Y) {
            outsideBits[X][Y][0] = ~std::uint64_t{0};
            outsideBits[X][Y][1] = ~std::uint64_t{0};
        }
        // Rows 0..Quality, as points 0..Quality are.
        sides.outside[0] = points.word[0];
        sides.outside[1] = points.word[1];
        rowSides[X] = sides;
        return 0;
    }
    int evaluated = 0;
    // The rows' sides are gathered a word at a time in registers: gathered in rowSides' words,
    // each row would wait on the one before through memory.
    for (int w = 0; w < 2; ++w) {
        std::uint64_t insideRows = 0, outsideRows = 0;
        for (int Y = 64 * w; Y <= std::min(Quality, 64 * w + 63); ++Y) {
            std::uint64_t outside[2];
            evaluated += evaluateCulledRow(X, Y, subBlocks, sources, rows, outside);
            outsideBits[X][Y][0] = outside[0];
            outsideBits[X][Y][1] = outside[1];
            const std::uint64_t low = outside[0] & points.word[0], high = outside[1] & points.word[1];
            const std::uint64_t bit = std::uint64_t{1} << (Y & 63);
            outsideRows |= (low | high) != 0 ? bit : 0;
            insideRows |= ((low ^ points.word[0]) | (high ^ points.word[1])) != 0 ? bit : 0;
        }
        sides.inside[w] = insideRows;
        sides.outside[w] = outsideRows;
    }
    rowSides[X] = sides;
    return evaluated;
}

void evaluateDirectField(SourceSpan B, int Quality)
{
    for (int X = 0; X <= Quality; ++X) {
        RowSides sides{};
        for (int Y = 0; Y <= Quality; ++Y) {
            alignas(32) float sum[kRowCapacity] = {};
            for (int Z = 0; Z <= Quality; ++Z) sum[Z] = TMetaBall::CheckAllSphere(B, MB_GRID[X][Y][Z].P);
            storeRow(X, Y, Quality, sum, sides);
        }
        rowSides[X] = sides;
    }
}

void checkSourcesPresent(SourceSpan B)
{
    for (const TMetaBall* ball : B) {
        if (ball == nullptr)
            lumora::runError(lumora::RunError::NullObject, "TMetaBall.CheckAllSphere");
    }
}

}  // namespace metaballs
