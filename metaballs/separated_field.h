// The sphere sources' terms captured by prepareSeparatedField, and the sum of their
// contributions at four points of a row; internal to the engine.
//
// For spheres the contribution is r^2 / ((dx^2 + dy^2) + dz^2), and on the grid dx depends
// only on the x index, dy on y and dz on z: the squares are taken once per source and index.
#pragma once

#include <cstring>

namespace metaballs {

// Sources handled by the separated evaluation; passes with more fall back to the direct one.
constexpr int kMaxSeparatedSources = 32;
// Points per row, rounded up to whole chunks.
constexpr int kRowCapacity = 104;

// Per source s and index i: the squared distance terms along each axis (padding lanes hold
// 1.0), and r^2.
extern double xTerms[kMaxSeparatedSources][kRowCapacity];
extern double yTerms[kMaxSeparatedSources][kRowCapacity];
extern double zTerms[kMaxSeparatedSources][kRowCapacity];
extern double radiusSquared[kMaxSeparatedSources];

// Points summed together by one vector of sums.
constexpr int kGroup = 4;
static_assert(kRowCapacity % kGroup == 0, "rows must hold whole groups");

// Written with explicit 4-lane vectors: as plain loops over eight points the compiler
// divided lane 0 a second time, in scalar, to store it, one division in nine for nothing.
// Every lane does PointInSphere's operations in its order and CheckAllSphere's additions in
// the sources' order, so the sums are bit for bit those of the direct evaluation.
using Doubles4 = double __attribute__((vector_size(32)));
using Floats4 = float __attribute__((vector_size(16)));

// sums[g * kGroup + k] := the summed field at point starts[g] + k (k < kGroup) of the row
// whose x and y terms per source are xy, for each of the Groups groups; every start is at
// most kRowCapacity - kGroup. The groups are independent chains, so several keep the divider busy.
template <int Groups>
__attribute__((always_inline)) inline void sumSources(const double* xy, int sources, const int* starts,
                                                      float* sums)
{
    Floats4 total[Groups] = {};
    for (int s = 0; s < sources; ++s) {
        const double h = xy[s];
        const double r2 = radiusSquared[s];
        const Doubles4 hs = {h, h, h, h};
        const Doubles4 r2s = {r2, r2, r2, r2};
        for (int g = 0; g < Groups; ++g) {
            Doubles4 z;
            std::memcpy(&z, zTerms[s] + starts[g], sizeof z);
            total[g] = total[g] + __builtin_convertvector(r2s / (hs + z), Floats4);
        }
    }
    std::memcpy(sums, total, sizeof total);
}

}  // namespace metaballs
