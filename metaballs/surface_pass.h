// The per-frame surface pass (included by LUMO_MetaBalls.h).
#pragma once

#include <climits>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "framework/gl/LumoraNormals.h"
#include "framework/gl/LumoraRuntime.h"
#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/cube_polygonizer.h"

namespace metaballs {

// Bit Z of outsideBits[X][Y] (word Z / 64, bit Z % 64) is set when point [X][Y][Z] lies
// outside the surface (its Value is not >= 1.0), as written by the last evaluateField.
// Bits above the pass's quality hold nothing meaningful.
extern std::uint64_t outsideBits[MB_MAXQUALITY + 1][MB_MAXQUALITY + 1][2];

// Bit Y of rowSides[X].inside (outside) is set when row [X][Y] holds a point inside (outside)
// the surface among its points 0..Quality; written with outsideBits.
struct RowSides {
    std::uint64_t inside[2], outside[2];
};
extern RowSides rowSides[MB_MAXQUALITY + 1];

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

// Crossed cells. A crossing (the vertex where the field along a lattice edge reaches 1.0)
// depends only on the edge's two points and the way Interpolate runs along it, so every
// crossing is interpolated once for each way the cells sharing its edge run along it, and
// the cells look their vertices up. A crossing is kept with its colour level.
struct Crossing {
    float xyz[3];
    float level;
};

// The crossings the cells of slab X read: one table for each kind of edge, entry
// Y * kRowStride + Z holding the edge whose lowest point is [.][Y][Z]:
//   kAlongXForward          [X][Y][Z] to [X+1][Y][Z]      kAlongXBackward  [X+1][Y][Z] to [X][Y][Z]
//   kAlongZForward          [X+1][Y][Z] to [X+1][Y][Z+1]
//   alongZBackwardTable(P)  [P][Y][Z+1] to [P][Y][Z]      for plane P = X
//   alongYTable(P)          [P][Y][Z] to [P][Y+1][Z]      for plane P = X and X + 1
// Slab X fills those of plane X + 1 and between its planes, and plane X + 1's backward
// along-z table for slab X + 1; slab X - 1 filled plane X's (slab 0 fills both planes').
// The tables of planes of each parity lie at the two ends, so the six tables a slab's cells
// read lie in a run that starts at table X & 1.
enum CrossingTable {
    kAlongZBackwardEven,
    kAlongYEven,
    kAlongXForward,
    kAlongXBackward,
    kAlongZForward,
    kAlongYOdd,
    kAlongZBackwardOdd,
    kCrossingTables
};
constexpr int alongYTable(int P)
{
    return P & 1 ? kAlongYOdd : kAlongYEven;
}
constexpr int alongZBackwardTable(int P)
{
    return P & 1 ? kAlongZBackwardOdd : kAlongZBackwardEven;
}
constexpr int kRowStride = MB_MAXQUALITY + 1;
constexpr int kTableSize = kRowStride * kRowStride;
static_assert((kCrossingTables - 1) * kTableSize <= 65536, "a slab's crossings are named by 16-bit indices");
extern Crossing crossings[kCrossingTables * kTableSize];

// Where the walk over the crossed cells of a slab stands: the rows of cells still to visit
// that may hold crossed cells, and row Y's crossed cells still to visit.
struct SlabCursor {
    int X, Quality;
    std::uint64_t rows[2];
    int Y = -1;
    std::uint64_t crossed[2] = {0, 0};
};

// Interpolates every crossing the cells of slab X read (see above) and returns the walk
// over the slab's crossed cells.
SlabCursor solveSlabCrossings(int X, int Quality);

// A batch of triangles in emission order: their crossings and face normals.
constexpr int kBatchTriangles = 128;
struct TriangleBatch {
    // The slab's first table; the vertices count from it.
    const Crossing* tables;
    // Room past the last triangle for a whole case's list, written in one piece.
    std::uint16_t vertices[3 * kBatchTriangles + 16];
    double nx[kBatchTriangles], ny[kBatchTriangles], nz[kBatchTriangles];
};

// Fills the batch with the triangles of the cursor's next crossed cells, in cell order and
// whole cells only, and returns their number (0 once the slab's cells are done). Needs the
// slab's crossings.
int solveTriangleBatch(SlabCursor& cursor, TriangleBatch& batch);

// The face normals of the batch's triangles first..count-1.
void solveNormals(TriangleBatch& batch, int first, int count);

// Whether a receiver takes every triangle's normal. One whose readsEveryNormal() says it does
// not (unlit, its picture never shows a normal) is sent only the last normal of each batch,
// before the batch's vertices, so that the last one sent, which stays current after the pass
// as after glEnd (and in FNormal), is the pass's last.
template <class Receiver, class = void>
struct ReceiverDeclaresNormals : std::false_type {
};
template <class Receiver>
struct ReceiverDeclaresNormals<Receiver,
                               std::void_t<decltype(std::declval<const Receiver&>().readsEveryNormal())>>
    : std::true_type {
};

template <class Receiver>
bool readsEveryNormal(const Receiver& Out)
{
    if constexpr (ReceiverDeclaresNormals<Receiver>::value)
        return Out.readsEveryNormal();
    else
        return true;
}

template <class Receiver>
void sendNormal(const TriangleBatch& batch, int t, Receiver& Out)
{
    FNormal[0] = batch.nx[t];
    FNormal[1] = batch.ny[t];
    FNormal[2] = batch.nz[t];
    Out.setNormal();
}

template <class Receiver>
void sendVertices(const TriangleBatch& batch, int t, Receiver& Out)
{
    for (int v = 0; v < 3; ++v) {
        const Crossing& vertex = batch.tables[batch.vertices[3 * t + v]];
        if (EnableSmoothColor)
            Out.color3f(vertex.level, vertex.level, vertex.level);
        Out.texCoord2fv(vertex.xyz);
        Out.vertex3fv(vertex.xyz);
    }
    if (NumTriangles == INT_MAX)
        lumora::runError(lumora::RunError::Overflow, "TrianglesCube");
    ++NumTriangles;
}

// Whether a receiver that takes only the last normal of a batch also takes the batch's
// triangles whole, as crossings named by their place in `crossings`, through
// crossingTriangles(batch, count, coloured): the same vertices as the calls of sendVertices
// (coloured with their levels when `coloured`), for a receiver that draws each crossing once
// however many triangles share it.
template <class Receiver, class = void>
struct ReceiverTakesCrossings : std::false_type {
};
template <class Receiver>
struct ReceiverTakesCrossings<Receiver, std::void_t<decltype(std::declval<Receiver&>().crossingTriangles(
                                            std::declval<const TriangleBatch&>(), 0, false))>>
    : std::true_type {
};

// Solves the batch's normals the receiver takes and sends them and the triangles.
template <class Receiver>
void emitTriangleBatch(TriangleBatch& batch, int count, Receiver& Out)
{
    if (readsEveryNormal(Out)) {
        solveNormals(batch, 0, count);
        for (int t = 0; t < count; ++t) {
            sendNormal(batch, t, Out);
            sendVertices(batch, t, Out);
        }
        return;
    }
    solveNormals(batch, count - 1, count);
    sendNormal(batch, count - 1, Out);
    if constexpr (ReceiverTakesCrossings<Receiver>::value) {
        if (count > INT_MAX - NumTriangles)
            lumora::runError(lumora::RunError::Overflow, "TrianglesCube");
        NumTriangles += count;
        Out.crossingTriangles(batch, count, EnableSmoothColor);
    } else {
        for (int t = 0; t < count; ++t) sendVertices(batch, t, Out);
    }
}

// Polygonizes, in cell order, exactly the cells [X][0..Quality-1][0..Quality-1] whose
// corners do not all lie on one side; the others would emit nothing. The calls and values
// are those of TrianglesCube, cell by cell. Slab X - 1 must have been polygonized just
// before (for X > 0), with the values of the same evaluation.
template <class Receiver>
void polygonizeCrossedSlab(int X, int Quality, Receiver& Out)
{
    SlabCursor cursor = solveSlabCrossings(X, Quality);
    TriangleBatch batch;
    while (const int count = solveTriangleBatch(cursor, batch)) emitTriangleBatch(batch, count, Out);
}

// The cell pass over an evaluated grid: every crossed cell [0..Quality-1]^3 in cell order.
template <class Receiver>
void polygonizeCrossedCells(int Quality, Receiver& Out)
{
    for (int X = 0; X < Quality; ++X) polygonizeCrossedSlab(X, Quality, Out);
}

// The pass's primitive over the sources prepareSeparatedField captured, every point evaluated.
// The sources' terms were captured before, so a cell polygonized as soon as both of its slabs
// are evaluated sees exactly the values of a complete evaluation pass, while those slabs are
// still in the cache.
template <class Receiver>
void drawSeparatedField(int Quality, int sources, Receiver& Out)
{
    Out.begin(kTrianglesMode);
    evaluateSeparatedSlab(0, Quality, sources);
    for (int X = 0; X < Quality; ++X) {
        evaluateSeparatedSlab(X + 1, Quality, sources);
        polygonizeCrossedSlab(X, Quality, Out);
    }
    Out.end();
}

}  // namespace metaballs

template <class Receiver>
void TMetaBall::DrawBalls(metaballs::SourceSpan B, int Quality, Receiver& Out)
{
    metaballs::checkPassQuality(Quality, "TMetaBall.DrawBalls");
    metaballs::checkSourcesPresent(B);
    NumTriangles = 0;
    if (metaballs::prepareSeparatedField(B, Quality)) {
        metaballs::drawSeparatedField(Quality, static_cast<int>(B.size()), Out);
    } else {
        // Every value is refreshed before the first cell reads one, so all cells of a pass
        // see the same source positions.
        metaballs::evaluateDirectField(B, Quality);
        Out.begin(metaballs::kTrianglesMode);
        metaballs::polygonizeCrossedCells(Quality, Out);
        Out.end();
    }
}
