// The arithmetic of a batch of crossed cells: every crossing, then every face normal and
// colour level, each stage one loop over independent lanes that the compiler vectorises.
// Lane by lane the operations are those of Interpolate, FindNormal and smoothColorLevel,
// in the same order and with the same roundings, so every result is bit for bit the same.
#include <cmath>

#include "metaballs/LUMO_MetaBalls.h"

namespace metaballs {

namespace {

// Gathers the corners of every flagged edge of the batch's cells, in cell order and, within
// a cell, in increasing edge order, and names each triangle's three crossings.
void collectEdges(int X, CellBatch& batch)
{
    int edge = 0;
    int triangle = 0;
    for (int i = 0; i < batch.count; ++i) {
        const CellBatch::Cell& cell = batch.cells[i];
        const TGridPoint* corner[8];
        for (int k = 0; k < 8; ++k)
            corner[k] = &MB_GRID[X + kCornerOffsets[k][0]][cell.Y + kCornerOffsets[k][1]]
                                [cell.Z + kCornerOffsets[k][2]];
        short slot[12];
        for (unsigned edges = static_cast<unsigned>(EdgeTable[cell.CubeIndex]); edges != 0;
             edges &= edges - 1) {
            const int e = __builtin_ctz(edges);
            const TGridPoint& first = *corner[kEdgeCorners[e][0]];
            const TGridPoint& second = *corner[kEdgeCorners[e][1]];
            batch.c1x[edge] = first.P.X;
            batch.c1y[edge] = first.P.Y;
            batch.c1z[edge] = first.P.Z;
            batch.c2x[edge] = second.P.X;
            batch.c2y[edge] = second.P.Y;
            batch.c2z[edge] = second.P.Z;
            batch.val1[edge] = first.Value;
            batch.val2[edge] = second.Value;
            slot[e] = static_cast<short>(edge);
            ++edge;
        }
        // Every row holds edge numbers 0..11 in triples, each flagged in the cell's EdgeTable
        // entry, and ends in -1 by entry 15 at the latest (checked when the table is compiled).
        const int* row = TriangleTable[cell.CubeIndex];
        for (int I = 0; row[I] != -1; I += 3, ++triangle) {
            batch.corners[triangle][0] = slot[row[I]];
            batch.corners[triangle][1] = slot[row[I + 1]];
            batch.corners[triangle][2] = slot[row[I + 2]];
        }
    }
    batch.edgeCount = edge;
    batch.triangleCount = triangle;
}

// Interpolate on every collected edge.
void interpolateEdges(CellBatch& batch)
{
    constexpr double kEpsilon = 1e-05;
    for (int i = 0; i < batch.edgeCount; ++i) {
        const double v1 = batch.val1[i];
        const double v2 = batch.val2[i];
        const bool atFirst = std::fabs(1.0 - v1) < kEpsilon;
        const bool atSecond = std::fabs(1.0 - v2) < kEpsilon;
        const bool flat = std::fabs(v1 - v2) < kEpsilon;
        const double mu = static_cast<float>((1.0 - v1) / (v2 - v1));
        const float x1 = batch.c1x[i], y1 = batch.c1y[i], z1 = batch.c1z[i];
        const float x2 = batch.c2x[i], y2 = batch.c2y[i], z2 = batch.c2z[i];
        float x = static_cast<float>(x1 + mu * (static_cast<double>(x2) - x1));
        float y = static_cast<float>(y1 + mu * (static_cast<double>(y2) - y1));
        float z = static_cast<float>(z1 + mu * (static_cast<double>(z2) - z1));
        // The tests in Interpolate's order: the first that holds decides.
        x = flat ? x1 : x;
        y = flat ? y1 : y;
        z = flat ? z1 : z;
        x = atSecond ? x2 : x;
        y = atSecond ? y2 : y;
        z = atSecond ? z2 : z;
        batch.vx[i] = atFirst ? x1 : x;
        batch.vy[i] = atFirst ? y1 : y;
        batch.vz[i] = atFirst ? z1 : z;
    }
}

// smoothColorLevel of every crossing.
void levelEdges(CellBatch& batch)
{
    for (int i = 0; i < batch.edgeCount; ++i) {
        const double x = batch.vx[i];
        const double y = batch.vy[i];
        const double z = batch.vz[i];
        const float Dist = static_cast<float>(std::sqrt(x * x + y * y + z * z));
        batch.level[i] = static_cast<float>(Dist + 0.1);
    }
}

// FindNormal of every triangle. Its closing ReduceToUnit returns early where the squared
// length lies within 2^-28 of 1 or its single square root is 1; dividing by that root (then
// exactly 1) instead changes no bit, so here every lane divides.
void normalTriangles(CellBatch& batch)
{
    const int count = batch.triangleCount;
    for (int t = 0; t < count; ++t) {
        for (int v = 0; v < 3; ++v) {
            const int e = batch.corners[t][v];
            batch.tx[v][t] = batch.vx[e];
            batch.ty[v][t] = batch.vy[e];
            batch.tz[v][t] = batch.vz[e];
        }
    }
    for (int t = 0; t < count; ++t) {
        const double ax = static_cast<double>(batch.tx[0][t]) - batch.tx[1][t];
        const double ay = static_cast<double>(batch.ty[0][t]) - batch.ty[1][t];
        const double az = static_cast<double>(batch.tz[0][t]) - batch.tz[1][t];
        const double bx = static_cast<double>(batch.tx[1][t]) - batch.tx[2][t];
        const double by = static_cast<double>(batch.ty[1][t]) - batch.ty[2][t];
        const double bz = static_cast<double>(batch.tz[1][t]) - batch.tz[2][t];
        double nx = ay * bz - az * by;
        double ny = az * bx - ax * bz;
        double nz = ax * by - ay * bx;
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        const double divisor = length == 0.0 ? 1.0 : length;
        nx = nx / divisor;
        ny = ny / divisor;
        nz = nz / divisor;
        const float unit = static_cast<float>(std::sqrt(nx * nx + ny * ny + nz * nz));
        const double len = unit == 0.0f ? 1.0 : static_cast<double>(unit);
        batch.nx[t] = nx / len;
        batch.ny[t] = ny / len;
        batch.nz[t] = nz / len;
    }
}

}  // namespace

void solveCellBatch(int X, CellBatch& batch, bool withLevels)
{
    collectEdges(X, batch);
    interpolateEdges(batch);
    if (withLevels)
        levelEdges(batch);
    normalTriangles(batch);
}

}  // namespace metaballs
