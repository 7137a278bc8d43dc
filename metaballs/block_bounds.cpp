// Bounds of the summed field over blocks of cells, for the culled pass.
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

#include "metaballs/culled_pass.h"
#include "metaballs/separated_field.h"

namespace metaballs {

BlockSide blockSides[kMaxBlocks][kMaxBlocks][kMaxBlocks];

namespace {

// Per source and block along one axis, the lowest and highest term of the block's points.
struct AxisBounds {
    double low[kMaxSeparatedSources][kMaxBlocks];
    double high[kMaxSeparatedSources][kMaxBlocks];
};
AxisBounds xBounds, yBounds, zBounds;

void boundAxis(const double (&terms)[kMaxSeparatedSources][kRowCapacity], int sources, int Quality,
               AxisBounds& bounds)
{
    for (int s = 0; s < sources; ++s) {
        for (int first = 0, b = 0; first < Quality; first += kBlockCells, ++b) {
            const int last = std::min(first + kBlockCells, Quality);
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

}  // namespace

int classifyBlocks(int Quality, int sources)
{
    int crossable = 0;
    const int blocks = (Quality + kBlockCells - 1) / kBlockCells;
    boundAxis(xTerms, sources, Quality, xBounds);
    boundAxis(yTerms, sources, Quality, yBounds);
    boundAxis(zTerms, sources, Quality, zBounds);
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
                BlockSide side = BlockSide::Crossable;
                if (upper[bz] < 1.0f)
                    side = BlockSide::Outside;
                else if (lower[bz] >= 1.0f && !std::isnan(upper[bz]))
                    side = BlockSide::Inside;
                blockSides[bx][by][bz] = side;
                crossable += side == BlockSide::Crossable ? 1 : 0;
            }
        }
    }
    return crossable;
}

}  // namespace metaballs
