// The triangles of a slab's crossed cells, batch by batch, with their face normals.
//
// A cell's case is read straight from the side bits of its four point rows, as a key with
// two bits per row. Each key has its triangles precomputed as a fixed list of crossings
// relative to the cell, so a cell costs one copy of that list and one addition. The face
// normals of a batch are then computed in vectorised loops whose lanes do FindNormal's
// operations in its order, so every normal is bit for bit the same.
#include <cmath>
#include <cstring>

#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/function_clones.h"
#include "metaballs/lane_gather.h"

namespace metaballs {

namespace {

// Where each cell edge's crossing lies, relative to the cell's own entry Y * kRowStride + Z:
// its kind of edge and, for the kinds with a table per plane, its plane (the cell's lower,
// 0, or upper, 1), and its steps in y and z.
enum EdgeKind { kForwardX, kBackwardX, kForwardZ, kBackwardZ, kY };
struct EdgePlace {
    EdgeKind kind;
    int plane, dY, dZ;
};
constexpr EdgePlace kEdgePlaces[12] = {{kForwardX, 0, 0, 0},  {kForwardZ, 0, 0, 0},  {kBackwardX, 0, 0, 1},
                                       {kBackwardZ, 0, 0, 0}, {kForwardX, 0, 1, 0},  {kForwardZ, 0, 1, 0},
                                       {kBackwardX, 0, 1, 1}, {kBackwardZ, 0, 1, 0}, {kY, 0, 0, 0},
                                       {kY, 1, 0, 0},         {kY, 1, 0, 1},         {kY, 0, 0, 1}};

// The table of an edge of a cell in a slab of the given parity.
constexpr int tableOf(const EdgePlace& place, int parity)
{
    const int P = parity + place.plane;
    switch (place.kind) {
        case kForwardX:
            return kAlongXForward;
        case kBackwardX:
            return kAlongXBackward;
        case kForwardZ:
            return kAlongZForward;
        case kBackwardZ:
            return alongZBackwardTable(P);
        case kY:
            break;
    }
    return alongYTable(P);
}

// The key of a cell holds bits Z and Z + 1 of its point rows [X][Y], [X+1][Y], [X][Y+1] and
// [X+1][Y+1], two bits each in that order; these are its corners 0, 3, 1, 2, 4, 7, 5, 6.
constexpr int kKeyCorners[8] = {0, 3, 1, 2, 4, 7, 5, 6};

constexpr int cubeIndexOfKey(int key)
{
    int cubeIndex = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (key & (1 << bit))
            cubeIndex |= 1 << kKeyCorners[bit];
    }
    return cubeIndex;
}

struct CellCases {
    // Per slab parity (X & 1) and key: the crossings of the case's triangles in order,
    // relative to the cell's entry; then the number of triangles per key.
    alignas(32) std::uint16_t vertices[2][256][16];
    std::uint8_t triangles[256];
};

constexpr CellCases makeCellCases()
{
    CellCases cases{};
    for (int key = 0; key < 256; ++key) {
        const int* row = TriangleTable[cubeIndexOfKey(key)];
        int length = 0;
        while (row[length] != -1) ++length;
        cases.triangles[key] = static_cast<std::uint8_t>(length / 3);
        for (int parity = 0; parity < 2; ++parity) {
            for (int i = 0; i < length; ++i) {
                const EdgePlace& place = kEdgePlaces[row[i]];
                // Counted from the slab's first table, X & 1.
                const int table = tableOf(place, parity) - parity;
                cases.vertices[parity][key][i] =
                    static_cast<std::uint16_t>(table * kTableSize + place.dY * kRowStride + place.dZ);
            }
        }
    }
    return cases;
}

constexpr CellCases kCellCases = makeCellCases();

// A case's list of crossings.
using CaseList = std::uint16_t __attribute__((vector_size(32)));
static_assert(sizeof(CaseList) == sizeof kCellCases.vertices[0][0], "a case's list is one vector");

}  // namespace

LUMORA_FUNCTION_CLONES("arch=x86-64-v3", "default")
void solveNormals(TriangleBatch& batch, int first, int count)
{
    float tx[3][kBatchTriangles], ty[3][kBatchTriangles], tz[3][kBatchTriangles], level[kBatchTriangles];
    const int lanes = count - first;
    for (int v = 0; v < 3; ++v)
        gatherLanes(batch.tables, batch.vertices + 3 * first + v, 3, lanes, tx[v], ty[v], tz[v], level);
    double* const nxs = batch.nx + first;
    double* const nys = batch.ny + first;
    double* const nzs = batch.nz + first;
    // FindNormal: the normalised (first - second) x (second - third), a zero length
    // counting as 1.
    // 0 while every normal's squared length lies within 2^-28 of 1.
    long long anyOffUnit = 0;
    for (int t = 0; t < lanes; ++t) {
        const double ax = static_cast<double>(tx[0][t]) - tx[1][t];
        const double ay = static_cast<double>(ty[0][t]) - ty[1][t];
        const double az = static_cast<double>(tz[0][t]) - tz[1][t];
        const double bx = static_cast<double>(tx[1][t]) - tx[2][t];
        const double by = static_cast<double>(ty[1][t]) - ty[2][t];
        const double bz = static_cast<double>(tz[1][t]) - tz[2][t];
        double nx = ay * bz - az * by;
        double ny = az * bx - ax * bz;
        double nz = ax * by - ay * bx;
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        const double divisor = length == 0.0 ? 1.0 : length;
        nx = nx / divisor;
        ny = ny / divisor;
        nz = nz / divisor;
        nxs[t] = nx;
        nys[t] = ny;
        nzs[t] = nz;
        anyOffUnit |= std::fabs((nx * nx + ny * ny + nz * nz) - 1.0) <= 0x1p-28 ? 0 : -1;
    }
    if (anyOffUnit == 0)
        return;
    // Its closing ReduceToUnit, on the lanes it leaves unchanged too: there the squared
    // length lies within 2^-28 of 1 or its single square root is 1, and dividing by that
    // root (then exactly 1) changes no bit.
    for (int t = 0; t < lanes; ++t) {
        const double nx = nxs[t], ny = nys[t], nz = nzs[t];
        const float unit = static_cast<float>(std::sqrt(nx * nx + ny * ny + nz * nz));
        const double len = unit == 0.0f ? 1.0 : static_cast<double>(unit);
        nxs[t] = nx / len;
        nys[t] = ny / len;
        nzs[t] = nz / len;
    }
}

LUMORA_FUNCTION_CLONES("arch=x86-64-v3", "default")
int solveTriangleBatch(SlabCursor& cursor, TriangleBatch& batch)
{
    const int X = cursor.X;
    const int Quality = cursor.Quality;
    const auto& vertices = kCellCases.vertices[X & 1];
    batch.tables = crossings + (X & 1) * kTableSize;
    // The row's cells in two words: cells 0..62 at bits 0..62 of word 0, whose corners lie in
    // the point rows' word 0, and cells 63.. at bits 0.. of word 1, whose corners lie in the
    // point rows taken from point 63 on; so no cell's key straddles two words.
    static_assert(MB_MAXQUALITY + 1 <= 63 + 64, "the points of cells 63.. fit one word");
    const std::uint64_t validLow = Quality >= 63 ? ~std::uint64_t{0} >> 1 : (std::uint64_t{1} << Quality) - 1;
    const std::uint64_t validHigh = Quality <= 63 ? 0 : (std::uint64_t{1} << (Quality - 63)) - 1;
    // Point row [P][Y] as seen by the cells of word `word`.
    auto pointRow = [](int P, int Y, int word) __attribute__((always_inline))
    {
        const std::uint64_t* row = outsideBits[P][Y];
        return word == 0 ? row[0] : (row[0] >> 63) | (row[1] << 1);
    };
    // The walk in locals, which the batch's stores cannot alias, so the point rows stay in
    // registers; written back when the batch is full or the slab done.
    std::uint64_t rows[2] = {cursor.rows[0], cursor.rows[1]};
    std::uint64_t crossed[2] = {cursor.crossed[0], cursor.crossed[1]};
    int Y = cursor.Y;
    int count = 0;
    // Walks the row's crossed cells of one word while the batch has room; false if it filled.
    auto cellsOf = [&](int word) __attribute__((always_inline))
    {
        std::uint64_t cells = crossed[word];
        const std::uint64_t r0 = pointRow(X, Y, word), r1 = pointRow(X + 1, Y, word);
        const std::uint64_t r2 = pointRow(X, Y + 1, word), r3 = pointRow(X + 1, Y + 1, word);
        const auto rowBase = static_cast<std::uint16_t>(Y * kRowStride + word * 63);
        while (cells != 0 && count <= kBatchTriangles - 5) {
            const int shift = __builtin_ctzll(cells);
            cells &= cells - 1;
            const unsigned key = static_cast<unsigned>(((r0 >> shift) & 3) | ((r1 >> shift) & 3) << 2 |
                                                       ((r2 >> shift) & 3) << 4 | ((r3 >> shift) & 3) << 6);
            const auto base = static_cast<std::uint16_t>(rowBase + shift);
            // As one vector, so the compiler neither guards against the batch overlapping the
            // cases nor goes through memory.
            CaseList list;
            std::memcpy(&list, vertices[key], sizeof list);
            list += base;
            std::memcpy(batch.vertices + 3 * count, &list, sizeof list);
            count += kCellCases.triangles[key];
        }
        crossed[word] = cells;
        return cells == 0;
    };
    while (count <= kBatchTriangles - 5) {
        if ((crossed[0] | crossed[1]) == 0) {
            const int word = rows[0] != 0 ? 0 : 1;
            if (rows[word] == 0)
                break;
            Y = word * 64 + __builtin_ctzll(rows[word]);
            rows[word] &= rows[word] - 1;
            // Cell Z has corners at Z and Z + 1 of the four point rows.
            auto crossedCells = [&](int w) __attribute__((always_inline))
            {
                const std::uint64_t a = pointRow(X, Y, w), b = pointRow(X + 1, Y, w);
                const std::uint64_t c = pointRow(X, Y + 1, w), d = pointRow(X + 1, Y + 1, w);
                const std::uint64_t any = a | b | c | d;
                const std::uint64_t all = a & b & c & d;
                return (any | (any >> 1)) & ~(all & (all >> 1));
            };
            crossed[0] = crossedCells(0) & validLow;
            crossed[1] = crossedCells(1) & validHigh;
        }
        if ((crossed[0] != 0 && !cellsOf(0)) || (crossed[1] != 0 && !cellsOf(1)))
            break;
    }
    cursor.rows[0] = rows[0];
    cursor.rows[1] = rows[1];
    cursor.crossed[0] = crossed[0];
    cursor.crossed[1] = crossed[1];
    cursor.Y = Y;
    return count;
}

}  // namespace metaballs
