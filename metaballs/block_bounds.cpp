// Bounds of the summed field over blocks of cells, and over the sub-blocks of the blocks the
// surface may cross, for the culled pass.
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
BlockSide subBlockSides[kMaxSubBlocks][kMaxSubBlocks][kMaxSubBlocks];
SubBlockRow subBlockRows[kMaxSubBlocks][kMaxSubBlocks];

namespace {

constexpr int kSubBlocksPerBlock = kBlockCells / kSubBlockCells;
static_assert(kSubBlocksPerBlock * kSubBlockCells == kBlockCells, "sub-blocks tile their block");

// Per source and block along one axis, the lowest and highest term of the block's points.
// Sub-blocks are bounded a block's row of them at a time, so their arrays hold a whole row
// past the last block (lanes whose results are not used).
template <int Blocks>
struct AxisBounds {
    alignas(32) double low[kMaxSeparatedSources][Blocks];
    alignas(32) double high[kMaxSeparatedSources][Blocks];
};
AxisBounds<kMaxBlocks> xBounds, yBounds, zBounds;
AxisBounds<kMaxSubBlocks + kSubBlocksPerBlock> xSubBounds, ySubBounds, zSubBounds;
static_assert(kSubBlocksPerBlock == kGroup, "a block's row of sub-blocks is bounded as one vector");

template <int Blocks>
void boundAxis(const double (&terms)[kMaxSeparatedSources][kRowCapacity], int sources, int Quality,
               int blockCells, AxisBounds<Blocks>& bounds)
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

// The sub-blocks of block (bx, by, bz) into subBlockRows: each bounded on its own where the
// block is crossable, else taking the block's side.
LUMORA_FUNCTION_CLONES("avx2", "default")
void classifySubBlocks(int bx, int by, int bz, BlockSide side, int Quality, int sources)
{
    const int subBlocks = (Quality + kSubBlockCells - 1) / kSubBlockCells;
    const auto range = [subBlocks](int b) {
        return std::min(kSubBlocksPerBlock * b + kSubBlocksPerBlock, subBlocks);
    };
    const auto lastPoint = [Quality](int sz) {
        return std::min(sz * kSubBlockCells + kSubBlockCells, Quality);
    };
    const int sz0 = kSubBlocksPerBlock * bz, sz1 = range(bz);
    for (int sx = kSubBlocksPerBlock * bx; sx < range(bx); ++sx) {
        for (int sy = kSubBlocksPerBlock * by; sy < range(by); ++sy) {
            SubBlockRow& row = subBlockRows[sx][sy];
            if (side == BlockSide::Inside)
                addPoints(row.inside, sz0 * kSubBlockCells, lastPoint(sz1 - 1));
            if (side != BlockSide::Crossable)
                continue;
            Floats4 upper = {}, lower = {};
            for (int s = 0; s < sources; ++s) {
                const double r2 = radiusSquared[s];
                const double nearXY = xSubBounds.low[s][sx] + ySubBounds.low[s][sy];
                const double farXY = xSubBounds.high[s][sx] + ySubBounds.high[s][sy];
                const Doubles4 r2s = {r2, r2, r2, r2};
                const Doubles4 nears = {nearXY, nearXY, nearXY, nearXY};
                const Doubles4 fars = {farXY, farXY, farXY, farXY};
                Doubles4 nearZ, farZ;
                std::memcpy(&nearZ, zSubBounds.low[s] + sz0, sizeof nearZ);
                std::memcpy(&farZ, zSubBounds.high[s] + sz0, sizeof farZ);
                upper = upper + __builtin_convertvector(r2s / (nears + nearZ), Floats4);
                lower = lower + __builtin_convertvector(r2s / (fars + farZ), Floats4);
            }
            for (int sz = sz0; sz < sz1; ++sz) {
                const BlockSide subSide = sideOf(upper[sz - sz0], lower[sz - sz0]);
                subBlockSides[sx][sy][sz] = subSide;
                if (subSide == BlockSide::Crossable)
                    addPoints(row.crossable, sz * kSubBlockCells, lastPoint(sz));
                else if (subSide == BlockSide::Inside)
                    addPoints(row.inside, sz * kSubBlockCells, lastPoint(sz));
            }
        }
    }
}

}  // namespace

int classifyBlocks(int Quality, int sources)
{
    int crossable = 0;
    const int blocks = (Quality + kBlockCells - 1) / kBlockCells;
    const int subBlocks = (Quality + kSubBlockCells - 1) / kSubBlockCells;
    boundAxis(xTerms, sources, Quality, kBlockCells, xBounds);
    boundAxis(yTerms, sources, Quality, kBlockCells, yBounds);
    boundAxis(zTerms, sources, Quality, kBlockCells, zBounds);
    boundAxis(xTerms, sources, Quality, kSubBlockCells, xSubBounds);
    boundAxis(yTerms, sources, Quality, kSubBlockCells, ySubBounds);
    boundAxis(zTerms, sources, Quality, kSubBlockCells, zSubBounds);
    for (int sx = 0; sx < subBlocks; ++sx) std::fill_n(subBlockRows[sx], subBlocks, SubBlockRow{});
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
                classifySubBlocks(bx, by, bz, side, Quality, sources);
                crossable += side == BlockSide::Crossable ? 1 : 0;
            }
        }
    }
    return crossable;
}

}  // namespace metaballs
