// The crossings of a slab's cells, each interpolated once per edge and direction.
//
// The crossed edges of a row come from the side bits, one mask per kind of edge; their
// points are gathered into lanes and interpolated in one vectorised loop. Lane by lane the
// operations are those of Interpolate and smoothColorLevel, in the same order and with the
// same roundings, so every crossing is bit for bit what each cell would compute itself.
#include <cmath>

#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/function_clones.h"
#include "metaballs/lane_gather.h"

namespace metaballs {

Crossing crossings[kCrossingTables * kTableSize];

namespace {

constexpr std::uint32_t kPlaneSize = kTableSize;

// Edges interpolated together.
constexpr int kLanes = 256;

// The points of the edges waiting to be interpolated, and per lane the crossing to fill;
// gathered into the lane arrays only when the lanes are full.
struct EdgeLanes {
    // Per lane: the flattened MB_GRID indices of the edge's first and second point.
    std::uint32_t first[kLanes], second[kLanes];
    std::uint16_t slot[kLanes];
};

struct LaneValues {
    float x1[kLanes], y1[kLanes], z1[kLanes], v1[kLanes];
    float x2[kLanes], y2[kLanes], z2[kLanes], v2[kLanes];
    float x[kLanes], y[kLanes], z[kLanes], level[kLanes];
};

// Lane i of the result := Interpolate from point 1 to point 2 and its colour level.
__attribute__((always_inline)) inline void interpolateLane(const float* x1s, const float* y1s,
                                                           const float* z1s, const float* v1s,
                                                           const float* x2s, const float* y2s,
                                                           const float* z2s, const float* v2s, int i,
                                                           LaneValues& out)
{
    constexpr double kEpsilon = 1e-05;
    const double v1 = v1s[i];
    const double v2 = v2s[i];
    const bool atFirst = std::fabs(1.0 - v1) < kEpsilon;
    const bool atSecond = std::fabs(1.0 - v2) < kEpsilon;
    const bool flat = std::fabs(v1 - v2) < kEpsilon;
    const double mu = static_cast<float>((1.0 - v1) / (v2 - v1));
    const float x1 = x1s[i], y1 = y1s[i], z1 = z1s[i];
    const float x2 = x2s[i], y2 = y2s[i], z2 = z2s[i];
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
    x = atFirst ? x1 : x;
    y = atFirst ? y1 : y;
    z = atFirst ? z1 : z;
    out.x[i] = x;
    out.y[i] = y;
    out.z[i] = z;
    const double dx = x;
    const double dy = y;
    const double dz = z;
    const float Dist = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
    out.level[i] = static_cast<float>(Dist + 0.1);
}

// Fills the crossings of lanes 0..count-1: the one from each lane's first point to its second
// at its slot of `forward`, and, for edges whose cells run along them both ways (backward
// not null), the one from its second point at the same slot of `backward`.
LUMORA_FUNCTION_CLONES("arch=x86-64-v3", "default")
void interpolateLanes(const EdgeLanes& lanes, int count, Crossing* forward, Crossing* backward)
{
    const TGridPoint* grid = &MB_GRID[0][0][0];
    LaneValues l;
    gatherLanes(grid, lanes.first, 1, count, l.x1, l.y1, l.z1, l.v1);
    gatherLanes(grid, lanes.second, 1, count, l.x2, l.y2, l.z2, l.v2);
    for (int i = 0; i < count; ++i) interpolateLane(l.x1, l.y1, l.z1, l.v1, l.x2, l.y2, l.z2, l.v2, i, l);
    scatterLanes(forward, lanes.slot, count, l.x, l.y, l.z, l.level);
    if (backward == nullptr)
        return;
    for (int i = 0; i < count; ++i) interpolateLane(l.x2, l.y2, l.z2, l.v2, l.x1, l.y1, l.z1, l.v1, i, l);
    scatterLanes(backward, lanes.slot, count, l.x, l.y, l.z, l.level);
}

// The count of filled lanes is the caller's local, so that it stays in a register; full
// lanes are interpolated by interpolate(count).
template <class Interpolate>
__attribute__((always_inline)) inline void addEdge(EdgeLanes& lanes, int& count, std::uint32_t first,
                                                   std::uint32_t second, std::uint32_t slot,
                                                   Interpolate interpolate)
{
    const int i = count;
    lanes.first[i] = first;
    lanes.second[i] = second;
    lanes.slot[i] = static_cast<std::uint16_t>(slot);
    if (++count == kLanes) {
        interpolate(count);
        count = 0;
    }
}

// A set of indices 0..127, bit i of word i / 64.
struct Bits {
    std::uint64_t word[2];

    friend Bits operator&(Bits a, Bits b) { return Bits{{a.word[0] & b.word[0], a.word[1] & b.word[1]}}; }
    friend Bits operator|(Bits a, Bits b) { return Bits{{a.word[0] | b.word[0], a.word[1] | b.word[1]}}; }
    friend Bits operator^(Bits a, Bits b) { return Bits{{a.word[0] ^ b.word[0], a.word[1] ^ b.word[1]}}; }
    // Index i set where i + 1 is.
    Bits next() const { return Bits{{(word[0] >> 1) | (word[1] << 63), word[1] >> 1}}; }
};

inline Bits bitsBelow(int n)
{
    auto part = [n](int w) {
        const int bits = n - 64 * w;
        return bits >= 64 ? ~std::uint64_t{0} : bits <= 0 ? 0 : (std::uint64_t{1} << bits) - 1;
    };
    return Bits{{part(0), part(1)}};
}

inline Bits rowBits(int P, int Y)
{
    return Bits{{outsideBits[P][Y][0], outsideBits[P][Y][1]}};
}

// Calls visit(i) for every index i of the set, in increasing order.
template <class Visit>
__attribute__((always_inline)) inline void forEachBit(Bits bits, Visit visit)
{
    for (int w = 0; w < 2; ++w) {
        for (std::uint64_t word = bits.word[w]; word != 0; word &= word - 1)
            visit(64 * w + __builtin_ctzll(word));
    }
}

// Calls visit(first + i) for every bit i of bits, in increasing order.
template <class Visit>
__attribute__((always_inline)) inline void forEachBitOf(std::uint64_t bits, std::uint32_t first, Visit visit)
{
    for (; bits != 0; bits &= bits - 1) visit(first + static_cast<std::uint32_t>(__builtin_ctzll(bits)));
}

// The rows of plane P holding a point inside, and a point outside, the surface.
struct PlaneSides {
    Bits inside, outside;
};

PlaneSides sidesOf(int P)
{
    const RowSides& sides = rowSides[P];
    return PlaneSides{{{sides.inside[0], sides.inside[1]}}, {{sides.outside[0], sides.outside[1]}}};
}

// The crossings of plane 0 that slab 0's cells read and no slab before filled: its edges
// along y and its edges along z run backward.
void addPlaneZero(EdgeLanes& lanes, int& count, int Quality, Bits points, Bits edges)
{
    const auto interpolate = [&](int n) { interpolateLanes(lanes, n, crossings, nullptr); };
    const PlaneSides sides = sidesOf(0);
    const Bits rows =
        (sides.inside | sides.inside.next()) & (sides.outside | sides.outside.next()) & bitsBelow(Quality);
    forEachBit(rows, [&](int Y) {
        const std::uint32_t row = static_cast<std::uint32_t>(Y) * kRowStride;
        forEachBit((rowBits(0, Y) ^ rowBits(0, Y + 1)) & points, [&](int Z) {
            const std::uint32_t point = row + static_cast<std::uint32_t>(Z);
            addEdge(lanes, count, point, point + kRowStride, alongYTable(0) * kTableSize + point,
                    interpolate);
        });
    });
    forEachBit(sides.inside & sides.outside, [&](int Y) {
        const std::uint32_t row = static_cast<std::uint32_t>(Y) * kRowStride;
        const Bits bits = rowBits(0, Y);
        forEachBit((bits ^ bits.next()) & edges, [&](int Z) {
            const std::uint32_t point = row + static_cast<std::uint32_t>(Z);
            addEdge(lanes, count, point + 1, point, alongZBackwardTable(0) * kTableSize + point, interpolate);
        });
    });
}

}  // namespace

LUMORA_FUNCTION_CLONES("arch=x86-64-v3", "default") SlabCursor solveSlabCrossings(int X, int Quality)
{
    const Bits points = bitsBelow(Quality + 1);
    const Bits edges = bitsBelow(Quality);
    // The edges along y (in any order), and along x and z, whose crossings are interpolated
    // both ways.
    EdgeLanes lanes, alongX, alongZ;
    int count = 0, alongXCount = 0, alongZCount = 0;
    if (X == 0)
        addPlaneZero(lanes, count, Quality, points, edges);
    Crossing* const forwardX = crossings + kAlongXForward * kTableSize;
    Crossing* const backwardX = crossings + kAlongXBackward * kTableSize;
    Crossing* const forwardZ = crossings + kAlongZForward * kTableSize;
    Crossing* const backwardZ = crossings + alongZBackwardTable(X + 1) * kTableSize;
    const auto interpolate = [&](int n) { interpolateLanes(lanes, n, crossings, nullptr); };
    const auto interpolateX = [&](int n) { interpolateLanes(alongX, n, forwardX, backwardX); };
    const auto interpolateZ = [&](int n) { interpolateLanes(alongZ, n, forwardZ, backwardZ); };

    const PlaneSides lower = sidesOf(X);
    const PlaneSides upper = sidesOf(X + 1);
    const Bits inside = lower.inside | upper.inside;
    const Bits outside = lower.outside | upper.outside;
    // Every edge of the slab is visited from its lowest point's row: rows holding points on
    // both sides in the two planes have the edges along x and plane X + 1's along z, rows of
    // plane X + 1 whose points differ from the next row's have its edges along y.
    const Bits rows = (inside & outside) |
                      ((upper.inside | upper.inside.next()) & (upper.outside | upper.outside.next()) & edges);
    const std::uint32_t plane0 = static_cast<std::uint32_t>(X) * kPlaneSize;
    const std::uint32_t plane1 = plane0 + kPlaneSize;
    const std::uint32_t alongY = static_cast<std::uint32_t>(alongYTable(X + 1)) * kTableSize;
    forEachBit(
        rows, [&](int Y) __attribute__((always_inline)) {
            const std::uint64_t* lowerRow = outsideBits[X][Y];
            const std::uint64_t* upperRow = outsideBits[X + 1][Y];
            // Row Quality has no edges along y: it differs from nothing.
            const std::uint64_t* nextRow = outsideBits[X + 1][Y < Quality ? Y + 1 : Y];
            // Word by word in plain 64-bit operations (as pairs of words the masks go through
            // vector registers and back); bit 0 of word 1 is the last point's neighbour in word 0.
            auto word = [&](int w, std::uint64_t upperNext) __attribute__((always_inline))
            {
                const std::uint64_t a = lowerRow[w], b = upperRow[w];
                const std::uint32_t first =
                    static_cast<std::uint32_t>(Y) * kRowStride + 64 * static_cast<std::uint32_t>(w);
                forEachBitOf((a ^ b) & points.word[w],
                             first, [&](std::uint32_t z) __attribute__((always_inline)) {
                                 addEdge(alongX, alongXCount, plane0 + z, plane1 + z, z, interpolateX);
                             });
                forEachBitOf((b ^ ((b >> 1) | upperNext)) & edges.word[w],
                             first, [&](std::uint32_t z) __attribute__((always_inline)) {
                                 addEdge(alongZ, alongZCount, plane1 + z, plane1 + z + 1, z, interpolateZ);
                             });
                forEachBitOf((b ^ nextRow[w]) & points.word[w],
                             first, [&](std::uint32_t z) __attribute__((always_inline)) {
                                 addEdge(lanes, count, plane1 + z, plane1 + z + kRowStride, alongY + z,
                                         interpolate);
                             });
            };
            word(0, upperRow[1] << 63);
            word(1, 0);
        });
    interpolate(count);
    interpolateX(alongXCount);
    interpolateZ(alongZCount);

    // A row of cells holds a crossed cell exactly when its four point rows hold points on
    // both sides.
    const Bits cellRows = (inside | inside.next()) & (outside | outside.next()) & edges;
    return SlabCursor{X, Quality, {cellRows.word[0], cellRows.word[1]}};
}

}  // namespace metaballs
