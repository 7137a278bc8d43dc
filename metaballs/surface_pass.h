// The per-frame surface pass (included by LUMO_MetaBalls.h).
#pragma once

#include <climits>
#include <cstdint>

#include "framework/LumoraNormals.h"
#include "framework/LumoraRuntime.h"

namespace metaballs {

// Bit Z of outsideBits[X][Y] (word Z / 64, bit Z % 64) is set when point [X][Y][Z] lies
// outside the surface (its Value is not >= 1.0), as written by the last evaluateField.
// Bits above the pass's quality hold nothing meaningful.
extern std::uint64_t outsideBits[MB_MAXQUALITY + 1][MB_MAXQUALITY + 1][2];

// Ends the process with a range-check error unless 1 <= Quality <= MB_MAXQUALITY and
// InitMetaBall has linked every cell the pass will visit.
void checkPassQuality(int Quality, const char* where);

// Ends the process with a null-object error if B holds a null entry.
void checkSourcesPresent(SourceSpan B);

// When every source is a sphere and the grid's positions are those of the last build,
// captures the sources' squared-distance terms for evaluateSeparatedSlab and returns true.
bool prepareSeparatedField(SourceSpan B, int Quality);

// Writes the summed field of the captured sources into the Value of every point
// [X][0..Quality][0..Quality], and its side of the surface into outsideBits.
void evaluateSeparatedSlab(int X, int Quality, int sources);

// The same for any sources and any positions, over the whole range, each point through
// CheckAllSphere (which ends the process on a bare TMetaBall).
void evaluateDirectField(SourceSpan B, int Quality);

// Crossed cells are polygonized in batches: first every crossing of the batch, then every
// face normal (and colour level), then the calls in order. The stages are loops over
// independent lanes, so the divisions and square roots of many cells overlap instead of
// waiting on one another; the calls and values are those of TrianglesCube, cell by cell.
constexpr int kCellBatch = 32;
constexpr int kBatchEdges = kCellBatch * 12;
constexpr int kBatchTriangles = kCellBatch * 5;

struct CellBatch {
    struct Cell {
        int Y, Z, CubeIndex;
    };
    Cell cells[kCellBatch];
    int count = 0;

    // Per flagged edge, in cell order: its corners' positions and values, its crossing and
    // that crossing's colour level (filled only when asked for).
    float c1x[kBatchEdges], c1y[kBatchEdges], c1z[kBatchEdges];
    float c2x[kBatchEdges], c2y[kBatchEdges], c2z[kBatchEdges];
    float val1[kBatchEdges], val2[kBatchEdges];
    float vx[kBatchEdges], vy[kBatchEdges], vz[kBatchEdges];
    float level[kBatchEdges];
    int edgeCount = 0;

    // Per triangle, in emission order: the edges of its three vertices, their positions and
    // its face normal.
    short corners[kBatchTriangles][3];
    float tx[3][kBatchTriangles], ty[3][kBatchTriangles], tz[3][kBatchTriangles];
    double nx[kBatchTriangles], ny[kBatchTriangles], nz[kBatchTriangles];
    int triangleCount = 0;
};

// Fills the batch's edges, crossings, triangles and normals for cells [X][Y][Z] of its
// list, and the colour levels when withLevels.
void solveCellBatch(int X, CellBatch& batch, bool withLevels);

template <class Receiver>
void flushCellBatch(int X, CellBatch& batch, Receiver& Out)
{
    const bool levelsReady = EnableSmoothColor;
    solveCellBatch(X, batch, levelsReady);
    for (int t = 0; t < batch.triangleCount; ++t) {
        FNormal[0] = batch.nx[t];
        FNormal[1] = batch.ny[t];
        FNormal[2] = batch.nz[t];
        Out.setNormal();
        for (int v = 0; v < 3; ++v) {
            const int e = batch.corners[t][v];
            const float vertex[3] = {batch.vx[e], batch.vy[e], batch.vz[e]};
            if (EnableSmoothColor) {
                const float level = levelsReady
                                        ? batch.level[e]
                                        : smoothColorLevel(TGLVector{vertex[0], vertex[1], vertex[2]});
                Out.color3f(level, level, level);
            }
            Out.texCoord2fv(vertex);
            Out.vertex3fv(vertex);
        }
        if (NumTriangles == INT_MAX)
            lumora::runError(lumora::RunError::Overflow, "TrianglesCube");
        ++NumTriangles;
    }
    batch.count = 0;
}

inline int outsideBit(const std::uint64_t* row, int Z)
{
    return static_cast<int>((row[Z >> 6] >> (Z & 63)) & 1);
}

// Polygonizes, in cell order, exactly the cells [X][0..Quality-1][0..Quality-1] whose
// corners do not all lie on one side; the others would emit nothing. A cell's case comes
// from the side bits and its corners from its indices, as InitMetaBall links them, so the
// 64-byte link records are never read.
template <class Receiver>
void polygonizeCrossedSlab(int X, int Quality, Receiver& Out)
{
    const std::uint64_t validLow = Quality >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << Quality) - 1;
    const std::uint64_t validHigh = Quality <= 64 ? 0 : (std::uint64_t{1} << (Quality - 64)) - 1;
    CellBatch batch;
    for (int Y = 0; Y < Quality; ++Y) {
        const std::uint64_t* a = outsideBits[X][Y];
        const std::uint64_t* b = outsideBits[X + 1][Y];
        const std::uint64_t* c = outsideBits[X][Y + 1];
        const std::uint64_t* d = outsideBits[X + 1][Y + 1];
        const std::uint64_t anyLow = a[0] | b[0] | c[0] | d[0];
        const std::uint64_t anyHigh = a[1] | b[1] | c[1] | d[1];
        const std::uint64_t allLow = a[0] & b[0] & c[0] & d[0];
        const std::uint64_t allHigh = a[1] & b[1] & c[1] & d[1];
        // Cell Z has corners at Z and Z + 1 of the four point rows.
        std::uint64_t crossed[2] = {
            ((anyLow | (anyLow >> 1) | (anyHigh << 63)) & ~(allLow & ((allLow >> 1) | (allHigh << 63)))) &
                validLow,
            ((anyHigh | (anyHigh >> 1)) & ~(allHigh & (allHigh >> 1))) & validHigh};
        for (int word = 0; word < 2; ++word) {
            while (crossed[word] != 0) {
                const int Z = word * 64 + __builtin_ctzll(crossed[word]);
                crossed[word] &= crossed[word] - 1;
                CellBatch::Cell& cell = batch.cells[batch.count++];
                cell.Y = Y;
                cell.Z = Z;
                cell.CubeIndex = outsideBit(a, Z) | outsideBit(b, Z) << 1 | outsideBit(b, Z + 1) << 2 |
                                 outsideBit(a, Z + 1) << 3 | outsideBit(c, Z) << 4 | outsideBit(d, Z) << 5 |
                                 outsideBit(d, Z + 1) << 6 | outsideBit(c, Z + 1) << 7;
                if (batch.count == kCellBatch)
                    flushCellBatch(X, batch, Out);
            }
        }
    }
    flushCellBatch(X, batch, Out);
}

// The cell pass over an evaluated grid: every crossed cell [0..Quality-1]^3 in cell order.
template <class Receiver>
void polygonizeCrossedCells(int Quality, Receiver& Out)
{
    for (int X = 0; X < Quality; ++X) polygonizeCrossedSlab(X, Quality, Out);
}

}  // namespace metaballs

template <class Receiver>
void TMetaBall::DrawBalls(metaballs::SourceSpan B, int Quality, Receiver& Out)
{
    metaballs::checkPassQuality(Quality, "TMetaBall.DrawBalls");
    metaballs::checkSourcesPresent(B);
    NumTriangles = 0;
    if (metaballs::prepareSeparatedField(B, Quality)) {
        // The sources' terms were captured above, so a cell polygonized as soon as both of
        // its slabs are evaluated sees exactly the values of a complete evaluation pass,
        // while those slabs are still in the cache.
        Out.begin(metaballs::kTrianglesMode);
        metaballs::evaluateSeparatedSlab(0, Quality, static_cast<int>(B.size()));
        for (int X = 0; X < Quality; ++X) {
            metaballs::evaluateSeparatedSlab(X + 1, Quality, static_cast<int>(B.size()));
            metaballs::polygonizeCrossedSlab(X, Quality, Out);
        }
        Out.end();
    } else {
        // Every value is refreshed before the first cell reads one, so all cells of a pass
        // see the same source positions.
        metaballs::evaluateDirectField(B, Quality);
        Out.begin(metaballs::kTrianglesMode);
        metaballs::polygonizeCrossedCells(Quality, Out);
        Out.end();
    }
}
