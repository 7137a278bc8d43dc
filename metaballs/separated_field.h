// The sphere sources' terms captured by prepareSeparatedField, and the sum of their
// contributions at eight points of a row; internal to the engine.
//
// For spheres the contribution is r^2 / ((dx^2 + dy^2) + dz^2), and on the grid dx depends
// only on the x index, dy on y and dz on z: the squares are taken once per source and index.
#pragma once

#include <cstring>

namespace metaballs {

// Sources handled by the separated evaluation; passes with more fall back to the direct one.
constexpr int kMaxSeparatedSources = 32;
// Points per row, rounded up to whole chunks (below).
constexpr int kRowCapacity = 104;

// Per source s and index i: the squared distance terms along each axis (padding lanes hold
// 1.0), and r^2.
extern double xTerms[kMaxSeparatedSources][kRowCapacity];
extern double yTerms[kMaxSeparatedSources][kRowCapacity];
extern double zTerms[kMaxSeparatedSources][kRowCapacity];
extern double radiusSquared[kMaxSeparatedSources];

// Points summed together by one vector of sums, and the row's padding to whole chunks of
// them.
constexpr int kChunk = 8;
static_assert(kRowCapacity % kChunk == 0, "rows must hold whole chunks");

// Written with explicit vectors: as plain loops over eight points the compiler divided lane
// 0 a second time, in scalar, to store it, one division in nine for nothing. A chunk is one
// vector division where the processor divides eight doubles at once (AVX-512), two or four
// elsewhere. Every lane does PointInSphere's operations in its order and CheckAllSphere's
// additions in the sources' order, so the sums are bit for bit those of the direct evaluation.
using Doubles4 = double __attribute__((vector_size(32)));
using Floats4 = float __attribute__((vector_size(16)));
using Doubles8 = double __attribute__((vector_size(64)));
using Floats8 = float __attribute__((vector_size(32)));

// sums[k] := the summed field at point start + k (k < kChunk) of the row whose x and y terms
// per source are xy; start is a multiple of kChunk below kRowCapacity.
__attribute__((always_inline)) inline void sumChunk(const double* xy, int sources, int start, float* sums)
{
    Floats8 total = {};
    for (int s = 0; s < sources; ++s) {
        const double h = xy[s];
        const double r2 = radiusSquared[s];
        const Doubles8 hs = {h, h, h, h, h, h, h, h};
        const Doubles8 r2s = {r2, r2, r2, r2, r2, r2, r2, r2};
        Doubles8 z;
        std::memcpy(&z, zTerms[s] + start, sizeof z);
        total = total + __builtin_convertvector(r2s / (hs + z), Floats8);
    }
    std::memcpy(sums, &total, sizeof total);
}

}  // namespace metaballs
