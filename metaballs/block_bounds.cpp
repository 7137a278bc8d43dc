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

namespace metaballs {

BlockSide blockSides[kMaxBlocks][kMaxBlocks][kMaxBlocks];
BlockSide midBlockSides[kMaxMidBlocks][kMaxMidBlocks][kMaxMidBlocks];
BlockSide subBlockSides[kMaxSubBlocks][kMaxSubBlocks][kMaxSubBlocks];
SubBlockRow subBlockRows[kMaxSubBlocks][kMaxSubBlocks];

namespace {

static_assert(kBlockCells == 2 * kMidBlockCells && kMidBlockCells == 2 * kSubBlockCells,
              "each level halves the one above");

// Per source and block along one axis, the lowest and highest term of the block's points.
// The children of a block are bounded two rows of two at a time, so the arrays hold one
// block past the last (lanes whose results are not used). Every level's arrays have the
// finest level's size.
struct AxisBounds {
    alignas(32) double low[kMaxSeparatedSources][kMaxSubBlocks + 1];
    alignas(32) double high[kMaxSeparatedSources][kMaxSubBlocks + 1];
};
AxisBounds xBounds, yBounds, zBounds;
AxisBounds xMidBounds, yMidBounds, zMidBounds;
AxisBounds xSubBounds, ySubBounds, zSubBounds;

void boundAxis(const double (&terms)[kMaxSeparatedSources][kRowCapacity], int sources, int Quality,
               int blockCells, AxisBounds& bounds)
{
    for (int s = 0; s < sources; ++s) {
        for (int first = 0, b = 0; first < Quality; first += blockCells, ++b) {
            const int last = std::min(first + blockCells, Quality);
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

// Adds points first..last to the mask.
void addPoints(RowMask& mask, int first, int last)
{
    for (int w = 0; w < 2; ++w) {
        const int low = std::max(first - 64 * w, 0);
        const int high = std::min(last - 64 * w, 63);
        if (low <= high)
            mask.word[w] |= (~std::uint64_t{0} >> (63 - high)) & (~std::uint64_t{0} << low);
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

// Marks the points of block (bx, by, bz) of `cells` cells a side in the rows of sub-blocks.
void markPoints(int cells, int bx, int by, int bz, BlockSide side, int Quality)
{
    const int subBlocks = (Quality + kSubBlockCells - 1) / kSubBlockCells;
    const int per = cells / kSubBlockCells;
    const int first = bz * cells, last = std::min(first + cells, Quality);
    for (int sx = per * bx; sx < std::min(per * bx + per, subBlocks); ++sx) {
        for (int sy = per * by; sy < std::min(per * by + per, subBlocks); ++sy) {
            SubBlockRow& row = subBlockRows[sx][sy];
            addPoints(side == BlockSide::Inside ? row.inside : row.crossable, first, last);
        }
    }
}

// The children at levels[0] of the crossable block (px, py, pz) of the level above: each
// child plane's 2 x 2 children in one vector, lane k child (cy + k / 2, cz + k % 2). Inside
// children mark their points; crossable ones are refined at the next level, or marked at
// the last.
LUMORA_FUNCTION_CLONES("avx2", "default")
void classifyChildren(const Level* levels, int depth, int px, int py, int pz, int Quality, int sources)
{
    const Level& level = *levels;
    const int cy = 2 * py, cz = 2 * pz;
    for (int cx = 2 * px; cx < std::min(2 * px + 2, level.count); ++cx) {
        Floats4 upper = {}, lower = {};
        for (int s = 0; s < sources; ++s) {
            const double r2 = radiusSquared[s];
            const double near0 = level.x.low[s][cx] + level.y.low[s][cy];
            const double near1 = level.x.low[s][cx] + level.y.low[s][cy + 1];
            const double far0 = level.x.high[s][cx] + level.y.high[s][cy];
            const double far1 = level.x.high[s][cx] + level.y.high[s][cy + 1];
            const double* zLow = level.z.low[s] + cz;
            const double* zHigh = level.z.high[s] + cz;
            const Doubles4 r2s = {r2, r2, r2, r2};
            const Doubles4 nears = {near0, near0, near1, near1};
            const Doubles4 fars = {far0, far0, far1, far1};
            const Doubles4 nearZ = {zLow[0], zLow[1], zLow[0], zLow[1]};
            const Doubles4 farZ = {zHigh[0], zHigh[1], zHigh[0], zHigh[1]};
            upper = upper + __builtin_convertvector(r2s / (nears + nearZ), Floats4);
            lower = lower + __builtin_convertvector(r2s / (fars + farZ), Floats4);
        }
        for (int k = 0; k < 4; ++k) {
            const int y = cy + k / 2, z = cz + k % 2;
            if (y >= level.count || z >= level.count)
                continue;
            const BlockSide side = sideOf(upper[k], lower[k]);
            level.sides[(cx * level.stride + y) * level.stride + z] = side;
            if (side == BlockSide::Crossable && depth > 1)
                classifyChildren(levels + 1, depth - 1, cx, y, z, Quality, sources);
            else if (side != BlockSide::Outside)
                markPoints(level.cells, cx, y, z, side, Quality);
        }
    }
}

}  // namespace

int classifyBlocks(int Quality, int sources)
{
    int crossable = 0;
    const int blocks = (Quality + kBlockCells - 1) / kBlockCells;
    const int midBlocks = (Quality + kMidBlockCells - 1) / kMidBlockCells;
    const int subBlocks = (Quality + kSubBlockCells - 1) / kSubBlockCells;
    boundAxis(xTerms, sources, Quality, kBlockCells, xBounds);
    boundAxis(yTerms, sources, Quality, kBlockCells, yBounds);
    boundAxis(zTerms, sources, Quality, kBlockCells, zBounds);
    boundAxis(xTerms, sources, Quality, kMidBlockCells, xMidBounds);
    boundAxis(yTerms, sources, Quality, kMidBlockCells, yMidBounds);
    boundAxis(zTerms, sources, Quality, kMidBlockCells, zMidBounds);
    boundAxis(xTerms, sources, Quality, kSubBlockCells, xSubBounds);
    boundAxis(yTerms, sources, Quality, kSubBlockCells, ySubBounds);
    boundAxis(zTerms, sources, Quality, kSubBlockCells, zSubBounds);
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
                    markPoints(kBlockCells, bx, by, bz, side, Quality);
                else if (side == BlockSide::Crossable)
                    classifyChildren(levels, 2, bx, by, bz, Quality, sources);
                crossable += side == BlockSide::Crossable ? 1 : 0;
            }
        }
    }
    return crossable;
}

}  // namespace metaballs
