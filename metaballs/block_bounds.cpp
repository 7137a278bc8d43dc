// Bounds of the summed field over blocks of cells, for the culled pass: over the grid's
// blocks, then over the halves of the ones the surface may cross, twice.
//
// Why the bounds need no safety margin: a point's value is computed (see
// metaballs/separated_field.h) as s_n, with s_0 = +0 and
//   s_k = single(s_{k-1} + single(r2_k / ((x_k + y_k) + z_k)))
// from its per-axis terms x_k, y_k, z_k, every operation correctly rounded. Each of them is
// monotone in every operand: the additions and the rounding to single never decrease when an
// operand grows, and the quotient never increases when its divisor grows (r2_k, a square, is
// >= 0). The lowest and the highest term per axis over a block are terms of its own points.
// So the same operations in the same order on the lowest terms give a value no point of the
// block exceeds, and on the highest a value none falls below: every rounding of the points'
// computation is made alike in the bounds, and for a single source the bounds are the values
// at the block's nearest and farthest points, so they cannot be drawn in at all.
// The one break in monotony is 0/0, a source of radius 0 on a grid point, whose NaN counts as
// outside wherever it falls. The upper bound is then NaN too (that source's lowest terms are
// all 0), and such a block is left crossable: it is evaluated point by point.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "metaballs/culled_pass.h"
#include "metaballs/function_clones.h"
#include "metaballs/separated_field.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace metaballs {

BlockSide blockSides[kMaxBlocks][kMaxBlocks][kMaxBlocks];
BlockSide midBlockSides[kMaxMidBlocks][kMaxMidBlocks][kMaxMidBlocks];
BlockSide subBlockSides[kMaxSubBlocks][kMaxSubBlocks][kMaxSubBlocks];
SubBlockRow subBlockRows[kMaxSubBlocks][kMaxSubBlocks];

namespace {

static_assert(static_cast<int>(BlockSide::Inside) == 1 && static_cast<int>(BlockSide::Crossable) == 2,
              "a side is its inside bit and its crossable bit");
static_assert(kBlockCells == 2 * kMidBlockCells && kMidBlockCells == 2 * kSubBlockCells,
              "each level halves the one above");

// Per source and block along one axis, the lowest and highest term of the block's points.
// The children of a block are bounded all eight at a time, so the arrays hold one block past
// the last (lanes whose results are not used). Every level's arrays have the
// finest level's size.
struct AxisBounds {
    alignas(32) double low[kMaxSeparatedSources][kMaxSubBlocks + 1];
    alignas(32) double high[kMaxSeparatedSources][kMaxSubBlocks + 1];
};
AxisBounds xBounds, yBounds, zBounds;
AxisBounds xMidBounds, yMidBounds, zMidBounds;
AxisBounds xSubBounds, ySubBounds, zSubBounds;

// The finest level's bounds from the terms; each coarser level's from the level below, whose
// blocks halve its own and together hold the same points.
void boundAxis(const double (&terms)[kMaxSeparatedSources][kRowCapacity], int sources, int Quality,
               AxisBounds& bounds)
{
    for (int s = 0; s < sources; ++s) {
        for (int first = 0, b = 0; first < Quality; first += kSubBlockCells, ++b) {
            const int last = std::min(first + kSubBlockCells, Quality);
            double low = terms[s][first], high = low;
            for (int i = first + 1; i <= last; ++i) {
                low = std::min(low, terms[s][i]);
                high = std::max(high, terms[s][i]);
            }
            bounds.low[s][b] = low;
            bounds.high[s][b] = high;
        }
    }
}

void boundAxis(const AxisBounds& finer, int sources, int blocks, int finerBlocks, AxisBounds& bounds)
{
    for (int s = 0; s < sources; ++s) {
        for (int b = 0; b < blocks; ++b) {
            const int other = std::min(2 * b + 1, finerBlocks - 1);
            bounds.low[s][b] = std::min(finer.low[s][2 * b], finer.low[s][other]);
            bounds.high[s][b] = std::max(finer.high[s][2 * b], finer.high[s][other]);
        }
    }
}

BlockSide sideOf(float upper, float lower)
{
    if (upper < 1.0f)
        return BlockSide::Outside;
    if (lower >= 1.0f && !std::isnan(upper))
        return BlockSide::Inside;
    return BlockSide::Crossable;
}

// One level of blocks: their cells a side, their number a side at this quality, their axis
// bounds and their sides (block [x][y][z] at (x * stride + y) * stride + z).
struct Level {
    int cells, count;
    const AxisBounds &x, &y, &z;
    BlockSide* sides;
    int stride;
};

// A row's points 0..127 as one number, bit Z for point Z.
__extension__ typedef unsigned __int128 RowBits;

// The points along z of blocks z and z + 1 of `cells` cells a side, where bit 0 of `pair`
// (block z) and bit 1 (block z + 1) are set.
inline RowBits pointsOfPair(int cells, int z, unsigned pair, int Quality)
{
    if (pair == 0)
        return 0;
    const int first = (pair & 1 ? z : z + 1) * cells;
    const int last = std::min((pair & 2 ? z + 2 : z + 1) * cells, Quality);
    return ((RowBits{2} << (last - first)) - 1) << first;
}

// Adds the points along z `inside` and `crossable` of every row of sub-blocks in block
// column (bx, by) of `cells` cells a side.
__attribute__((always_inline)) inline void markPoints(int cells, int bx, int by, RowBits inside,
                                                      RowBits crossable, int Quality)
{
    const int subBlocks = (Quality + kSubBlockCells - 1) / kSubBlockCells;
    const int per = cells / kSubBlockCells;
    const int sxEnd = std::min(per * bx + per, subBlocks), syEnd = std::min(per * by + per, subBlocks);
    for (int sx = per * bx; sx < sxEnd; ++sx) {
        for (int sy = per * by; sy < syEnd; ++sy) {
            SubBlockRow& row = subBlockRows[sx][sy];
            row.inside.word[0] |= static_cast<std::uint64_t>(inside);
            row.inside.word[1] |= static_cast<std::uint64_t>(inside >> 64);
            row.crossable.word[0] |= static_cast<std::uint64_t>(crossable);
            row.crossable.word[1] |= static_cast<std::uint64_t>(crossable >> 64);
        }
    }
}

// Bit k set where lane k of v is below 1.0 (outside), and where it is >= 1.0 (inside); a NaN
// is neither.
inline unsigned lanesBelowOne(const Floats8& v)
{
#if defined(__SSE2__)
    float lanes[8];
    std::memcpy(lanes, &v, sizeof lanes);
    const __m128 one = _mm_set1_ps(1.0f);
    return static_cast<unsigned>(_mm_movemask_ps(_mm_cmplt_ps(_mm_loadu_ps(lanes), one)) |
                                 _mm_movemask_ps(_mm_cmplt_ps(_mm_loadu_ps(lanes + 4), one)) << 4);
#else
    unsigned bits = 0;
    for (int k = 0; k < 8; ++k) bits |= v[k] < 1.0f ? 1u << k : 0;
    return bits;
#endif
}

inline unsigned lanesAtLeastOne(const Floats8& v)
{
#if defined(__SSE2__)
    float lanes[8];
    std::memcpy(lanes, &v, sizeof lanes);
    const __m128 one = _mm_set1_ps(1.0f);
    return static_cast<unsigned>(_mm_movemask_ps(_mm_cmpge_ps(_mm_loadu_ps(lanes), one)) |
                                 _mm_movemask_ps(_mm_cmpge_ps(_mm_loadu_ps(lanes + 4), one)) << 4);
#else
    unsigned bits = 0;
    for (int k = 0; k < 8; ++k) bits |= v[k] >= 1.0f ? 1u << k : 0;
    return bits;
#endif
}

// The children at levels[0] of the crossable block (px, py, pz) of the level above, all eight
// in one vector, lane k child (cx + k / 4, cy + k / 2 % 2, cz + k % 2). Inside children mark
// their points; crossable ones are refined at the next level (Depth - 1 more), or marked at
// the last.
template <int Depth>
__attribute__((always_inline)) inline void classifyChildren(const Level* levels, int px, int py, int pz,
                                                            int Quality, int sources)
{
    const Level& level = *levels;
    const int cx = 2 * px, cy = 2 * py, cz = 2 * pz;
    Floats8 upper = {}, lower = {};
    for (int s = 0; s < sources; ++s) {
        const double r2 = radiusSquared[s];
        const Doubles8 r2s = {r2, r2, r2, r2, r2, r2, r2, r2};
        const double* xLow = level.x.low[s] + cx;
        const double* yLow = level.y.low[s] + cy;
        const double* zLow = level.z.low[s] + cz;
        const double* xHigh = level.x.high[s] + cx;
        const double* yHigh = level.y.high[s] + cy;
        const double* zHigh = level.z.high[s] + cz;
        const double near00 = xLow[0] + yLow[0], near01 = xLow[0] + yLow[1];
        const double near10 = xLow[1] + yLow[0], near11 = xLow[1] + yLow[1];
        const double far00 = xHigh[0] + yHigh[0], far01 = xHigh[0] + yHigh[1];
        const double far10 = xHigh[1] + yHigh[0], far11 = xHigh[1] + yHigh[1];
        const Doubles8 nears = {near00, near00, near01, near01, near10, near10, near11, near11};
        const Doubles8 fars = {far00, far00, far01, far01, far10, far10, far11, far11};
        const Doubles8 nearZ = {zLow[0], zLow[1], zLow[0], zLow[1], zLow[0], zLow[1], zLow[0], zLow[1]};
        const Doubles8 farZ = {zHigh[0], zHigh[1], zHigh[0], zHigh[1],
                               zHigh[0], zHigh[1], zHigh[0], zHigh[1]};
        upper = upper + __builtin_convertvector(r2s / (nears + nearZ), Floats8);
        lower = lower + __builtin_convertvector(r2s / (fars + farZ), Floats8);
    }
    // sideOf lane by lane: a NaN upper bound is neither below 1.0 nor at least 1.0.
    const unsigned outside = lanesBelowOne(upper);
    unsigned inside = lanesAtLeastOne(lower) & lanesAtLeastOne(upper);
    // The lanes of children within the grid.
    unsigned present = 0xFF;
    if (cx + 1 >= level.count)
        present &= 0x0F;
    if (cy + 1 >= level.count)
        present &= 0x33;
    if (cz + 1 >= level.count)
        present &= 0x55;
    inside &= present;
    const unsigned crossable = present & ~outside & ~inside;
    // Two children along z at a time: their sides lie side by side, and their points make one
    // run of each row.
    const unsigned marked = Depth > 1 ? inside : inside | crossable;
    for (int pair = 0; pair < 4; ++pair) {
        const int x = cx + pair / 2, y = cy + pair % 2;
        const unsigned lanes = present >> 2 * pair & 3;
        if (lanes == 0)
            continue;
        BlockSide* sides = &level.sides[(x * level.stride + y) * level.stride + cz];
        for (int k = 0; k < 2; ++k) {
            if (lanes >> k & 1)
                sides[k] = static_cast<BlockSide>((inside >> (2 * pair + k) & 1) |
                                                  (crossable >> (2 * pair + k) & 1) << 1);
        }
        if ((marked >> 2 * pair & 3) != 0) {
            markPoints(level.cells, x, y, pointsOfPair(level.cells, cz, inside >> 2 * pair & 3, Quality),
                       Depth > 1 ? 0 : pointsOfPair(level.cells, cz, crossable >> 2 * pair & 3, Quality),
                       Quality);
        }
    }
    if constexpr (Depth > 1) {
        for (unsigned lanes = crossable; lanes != 0; lanes &= lanes - 1) {
            const int k = __builtin_ctz(lanes);
            classifyChildren<Depth - 1>(levels + 1, cx + k / 4, cy + k / 2 % 2, cz + k % 2, Quality, sources);
        }
    }
}

}  // namespace

LUMORA_FUNCTION_CLONES("avx512f", "avx2", "default") int classifyBlocks(int Quality, int sources)
{
    int crossable = 0;
    const int blocks = (Quality + kBlockCells - 1) / kBlockCells;
    const int midBlocks = (Quality + kMidBlockCells - 1) / kMidBlockCells;
    const int subBlocks = (Quality + kSubBlockCells - 1) / kSubBlockCells;
    boundAxis(xTerms, sources, Quality, xSubBounds);
    boundAxis(yTerms, sources, Quality, ySubBounds);
    boundAxis(zTerms, sources, Quality, zSubBounds);
    boundAxis(xSubBounds, sources, midBlocks, subBlocks, xMidBounds);
    boundAxis(ySubBounds, sources, midBlocks, subBlocks, yMidBounds);
    boundAxis(zSubBounds, sources, midBlocks, subBlocks, zMidBounds);
    boundAxis(xMidBounds, sources, blocks, midBlocks, xBounds);
    boundAxis(yMidBounds, sources, blocks, midBlocks, yBounds);
    boundAxis(zMidBounds, sources, blocks, midBlocks, zBounds);
    for (int sx = 0; sx < subBlocks; ++sx) std::fill_n(subBlockRows[sx], subBlocks, SubBlockRow{});
    const Level levels[] = {{kMidBlockCells, midBlocks, xMidBounds, yMidBounds, zMidBounds,
                             &midBlockSides[0][0][0], kMaxMidBlocks},
                            {kSubBlockCells, subBlocks, xSubBounds, ySubBounds, zSubBounds,
                             &subBlockSides[0][0][0], kMaxSubBlocks}};
    for (int bx = 0; bx < blocks; ++bx) {
        for (int by = 0; by < blocks; ++by) {
            float upper[kMaxBlocks] = {}, lower[kMaxBlocks] = {};
            for (int s = 0; s < sources; ++s) {
                const double r2 = radiusSquared[s];
                const double nearXY = xBounds.low[s][bx] + yBounds.low[s][by];
                const double farXY = xBounds.high[s][bx] + yBounds.high[s][by];
                for (int bz = 0; bz < blocks; ++bz) {
                    upper[bz] = upper[bz] + static_cast<float>(r2 / (nearXY + zBounds.low[s][bz]));
                    lower[bz] = lower[bz] + static_cast<float>(r2 / (farXY + zBounds.high[s][bz]));
                }
            }
            for (int bz = 0; bz < blocks; ++bz) {
                const BlockSide side = sideOf(upper[bz], lower[bz]);
                blockSides[bx][by][bz] = side;
                if (side == BlockSide::Inside)
                    markPoints(kBlockCells, bx, by, pointsOfPair(kBlockCells, bz, 1, Quality), 0, Quality);
                else if (side == BlockSide::Crossable)
                    classifyChildren<2>(levels, bx, by, bz, Quality, sources);
                crossable += side == BlockSide::Crossable ? 1 : 0;
            }
        }
    }
    return crossable;
}

}  // namespace metaballs
