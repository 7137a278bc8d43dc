// The culled surface pass: the same GL calls and NumTriangles as TMetaBall::DrawBalls, bit
// for bit, computing exact field values only where the surface may pass.
//
// Polygonizing needs exact values only at the corners of crossed cells; every other point
// needs only its side of the surface. The grid's cells are taken in blocks of kBlockCells^3,
// and the field over each block is bounded from the sources' terms: a block whose lower
// bound is >= 1.0 lies wholly inside, one whose upper bound is < 1.0 wholly outside. The
// blocks that remain are bounded again by halves, the halves that remain by halves again
// (sub-blocks of kSubBlockCells^3), and only the points of the sub-blocks that remain are
// evaluated. The exact work then grows with the surface's area rather than with the grid's
// volume.
//
// Which Values it writes: those of the points it evaluates, among them every point of a block
// the surface may cross, so every corner of every crossed cell, each exactly as DrawBalls
// computes it. The points of blocks wholly inside or outside keep the Value they held before
// the pass (their side of the surface is known without it). Callers that read every point's
// Value use DrawBalls.
#pragma once

#include <cstdint>

#include "metaballs/LUMO_MetaBalls.h"

namespace metaballs {

// Cells per block edge.
constexpr int kBlockCells = 8;
constexpr int kMaxBlocks = (MB_MAXQUALITY + kBlockCells - 1) / kBlockCells;

enum class BlockSide : unsigned char { Outside, Inside, Crossable };

// Cells per edge of the halves of a block, and of their halves, the sub-blocks.
constexpr int kMidBlockCells = 4;
constexpr int kMaxMidBlocks = (MB_MAXQUALITY + kMidBlockCells - 1) / kMidBlockCells;
constexpr int kSubBlockCells = 2;
constexpr int kMaxSubBlocks = (MB_MAXQUALITY + kSubBlockCells - 1) / kSubBlockCells;

// Per block [bx][by][bz] (cells kBlockCells * b .. kBlockCells * b + kBlockCells - 1 on each
// axis, with their corner points), what the last classifyBlocks proved of it.
extern BlockSide blockSides[kMaxBlocks][kMaxBlocks][kMaxBlocks];

// The same per half block of a crossable block, and per sub-block of a crossable half block,
// each bounded on its own; the other entries hold nothing meaningful.
extern BlockSide midBlockSides[kMaxMidBlocks][kMaxMidBlocks][kMaxMidBlocks];
extern BlockSide subBlockSides[kMaxSubBlocks][kMaxSubBlocks][kMaxSubBlocks];

// Points 0..127 of a row along z, bit Z of word Z / 64.
struct RowMask {
    std::uint64_t word[2];
};

// Per sub-block plane sx and row sy, the points along z of its crossable sub-blocks and of its
// sub-blocks known to lie inside (those of inside blocks included), as classifyBlocks found.
struct SubBlockRow {
    RowMask crossable, inside;
};
extern SubBlockRow subBlockRows[kMaxSubBlocks][kMaxSubBlocks];

// Bounds the summed field of the sources prepareSeparatedField captured over every block of
// cells 0..Quality-1 and over the halves of the crossable ones (twice), and writes blockSides,
// midBlockSides, subBlockSides and subBlockRows; returns the number of crossable blocks.
int classifyBlocks(int Quality, int sources);

// Writes the side bits of points [X][0..Quality][0..Quality] into outsideBits and rowSides
// as evaluateSeparatedSlab does, evaluating (and writing the Value of) only the points of
// crossable sub-blocks; returns how many points it evaluated.
int evaluateCulledSlab(int X, int Quality, int sources);

// The culled pass for grid points 0..Quality and cells 0..Quality-1, with DrawBalls's
// preconditions and errors. Returns the number of points whose Value it wrote; sources the
// separated evaluation does not take (another class, more than it holds), and surfaces whose
// crossable blocks hold most points, have all points evaluated, as DrawBalls does.
template <class Receiver>
int drawCulledSurface(SourceSpan B, int Quality, Receiver& Out)
{
    checkPassQuality(Quality, "TMetaBall.DrawBalls");
    checkSourcesPresent(B);
    if (!prepareSeparatedField(B, Quality)) {
        TMetaBall::DrawBalls(B, Quality, Out);
        return (Quality + 1) * (Quality + 1) * (Quality + 1);
    }
    NumTriangles = 0;
    const int sources = static_cast<int>(B.size());
    const int points = (Quality + 1) * (Quality + 1) * (Quality + 1);
    // On a coarse grid the crossable blocks hold most points (of three blocks a side or fewer,
    // nearly all), and bounding the blocks and evaluating by groups would cost more than
    // evaluating every point.
    constexpr int kBlockPoints = (kBlockCells + 1) * (kBlockCells + 1) * (kBlockCells + 1);
    if (Quality <= 3 * kBlockCells || 2 * kBlockPoints * classifyBlocks(Quality, sources) > points) {
        drawSeparatedField(Quality, sources, Out);
        return points;
    }
    Out.begin(kTrianglesMode);
    int evaluated = evaluateCulledSlab(0, Quality, sources);
    for (int X = 0; X < Quality; ++X) {
        evaluated += evaluateCulledSlab(X + 1, Quality, sources);
        polygonizeCrossedSlab(X, Quality, Out);
    }
    Out.end();
    return evaluated;
}

// The same to the current GL context.
int drawCulledSurface(SourceSpan B, int Quality);

}  // namespace metaballs
