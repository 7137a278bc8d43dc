/*
 * Builds an indexed triangle mesh by marching cubes over MB_GRID. weldSurface samples the field
 * once per lattice point, then visits the cells and turns each crossed edge into a vertex index
 * through VertexSlots, so that cells sharing an edge or a lattice point get the same index.
 * Triangles are kept or dropped by comparing those indices, not positions. vertexNormals works
 * afterwards from the finished positions and triangles alone.
 */
#include "welded_mesh.h"

#include <cmath>
#include <limits>

#include "framework/LumoraNormals.h"

namespace metaball_mesh {

namespace {

// Marks a slot without a vertex yet, so this value can never serve as a real index.
constexpr std::uint32_t kNoVertex = std::numeric_limits<std::uint32_t>::max();

// Names each lattice point and each edge leaving it in the direction of rising index: four
// slots per point (the point itself, then its edges along x, y and z).
class VertexSlots {
public:
    // Every slot starts empty. Point 5, for example, owns slots 20 to 23: 20 for itself, 21, 22
    // and 23 for its edges along x, y and z.
    explicit VertexSlots(std::size_t points) : slots_(4 * points, kNoVertex) {}

    std::uint32_t& point(std::size_t flat) { return slots_[4 * flat]; }
    std::uint32_t& edge(std::size_t lowerFlat, int axis) { return slots_[4 * lowerFlat + 1 + axis]; }

private:
    std::vector<std::uint32_t> slots_;
};

}  // namespace

WeldedMesh weldSurface(metaballs::SourceSpan B, int Quality)
{
    const std::size_t side = static_cast<std::size_t>(Quality) + 1;
    // Z varies fastest and X slowest. With Quality 2, side is 3 and point (1, 2, 0) gets (1 * 3 +
    // 2) * 3 + 0 = 15. Raising one coordinate raises the index, so comparing two indices orders
    // the ends of an edge.
    const auto flatIndex = [side](int X, int Y, int Z) {
        return (static_cast<std::size_t>(X) * side + static_cast<std::size_t>(Y)) * side +
               static_cast<std::size_t>(Z);
    };
    // Sampled once up front, so all the cells around a point decide inside or outside from the
    // same float.
    std::vector<float> values(side * side * side);
    for (int X = 0; X <= Quality; ++X) {
        for (int Y = 0; Y <= Quality; ++Y) {
            for (int Z = 0; Z <= Quality; ++Z)
                values[flatIndex(X, Y, Z)] = TMetaBall::CheckAllSphere(B, MB_GRID[X][Y][Z].P);
        }
    }

    WeldedMesh mesh;
    VertexSlots slots(values.size());
    // Takes the slot by reference: the first call stores the new index in it and appends P, later
    // calls return that index and ignore their P.
    const auto vertexAt = [&mesh](std::uint32_t& slot, const TGLVector& P) {
        if (slot == kNoVertex) {
            slot = static_cast<std::uint32_t>(mesh.positions.size());
            mesh.positions.push_back({P.X, P.Y, P.Z});
        }
        return slot;
    };

    for (int X = 0; X < Quality; ++X) {
        for (int Y = 0; Y < Quality; ++Y) {
            for (int Z = 0; Z < Quality; ++Z) {
                int corner[8][3];
                int CubeIndex = 0;
                for (int k = 0; k < 8; ++k) {
                    corner[k][0] = X + metaballs::kCornerOffsets[k][0];
                    corner[k][1] = Y + metaballs::kCornerOffsets[k][1];
                    corner[k][2] = Z + metaballs::kCornerOffsets[k][2];
                    // As the pass decides: a NaN counts as outside, exactly 1.0 as inside.
                    if (!(values[flatIndex(corner[k][0], corner[k][1], corner[k][2])] >= 1.0f))
                        CubeIndex |= 1 << k;
                }
                // Zero means the surface crosses none of the cell's edges, as when all the corners
                // lie on one side.
                const int edges = EdgeTable[CubeIndex];
                if (edges == 0)
                    continue;

                // Filled only for edges whose bit is set in the mask; the triangle row must name
                // no others.
                std::uint32_t VertList[12];
                for (int e = 0; e < 12; ++e) {
                    if (!(edges & (1 << e)))
                        continue;
                    const int* a = corner[metaballs::kEdgeCorners[e][0]];
                    const int* b = corner[metaballs::kEdgeCorners[e][1]];
                    const std::size_t flatA = flatIndex(a[0], a[1], a[2]);
                    const std::size_t flatB = flatIndex(b[0], b[1], b[2]);
                    // Neighbouring cells may list the same edge in opposite directions.
                    // Interpolating from the lower index each time avoids rounding differences
                    // between them and gives the edge a single slot.
                    const int* lower = flatA < flatB ? a : b;
                    const int* upper = flatA < flatB ? b : a;
                    const std::size_t flatLower = flatA < flatB ? flatA : flatB;
                    const std::size_t flatUpper = flatA < flatB ? flatB : flatA;
                    const TGridPoint& first = MB_GRID[lower[0]][lower[1]][lower[2]];
                    const TGridPoint& second = MB_GRID[upper[0]][upper[1]][upper[2]];
                    const TGLVector P = Interpolate(first.P, second.P, values[flatLower], values[flatUpper]);
                    const auto samePlace = [&P](const TGLVector& Q) {
                        return P.X == Q.X && P.Y == Q.Y && P.Z == Q.Z;
                    };
                    // Exact comparison is intended: a crossing that equals an end point goes to
                    // that point's slot, so the other edges meeting there share the vertex.
                    if (samePlace(first.P)) {
                        VertList[e] = vertexAt(slots.point(flatLower), P);
                    } else if (samePlace(second.P)) {
                        VertList[e] = vertexAt(slots.point(flatUpper), P);
                    } else {
                        // The ends differ along one axis only. From (1, 2, 0) to (1, 2, 1), X and
                        // Y agree, so the axis is 2; with side 3 the slot is 4 * 15 + 1 + 2 = 63.
                        const int axis = lower[0] != upper[0] ? 0 : lower[1] != upper[1] ? 1 : 2;
                        VertList[e] = vertexAt(slots.edge(flatLower, axis), P);
                    }
                }

                const int* row = TriangleTable[CubeIndex];
                // A row lists edge numbers in threes and ends at -1.
                for (int I = 0; row[I] != -1; I += 3) {
                    const std::array<std::uint32_t, 3> t = {VertList[row[I]], VertList[row[I + 1]],
                                                            VertList[row[I + 2]]};
                    // Happens when crossings merged at a lattice point. The vertices were already
                    // appended above, so positions can hold one that no triangle uses.
                    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) {
                        ++mesh.degenerate;
                        continue;
                    }
                    const auto& p = mesh.positions;
                    double N[3];
                    lumora::faceNormal(p[t[0]][0], p[t[0]][1], p[t[0]][2], p[t[1]][0], p[t[1]][1], p[t[1]][2],
                                       p[t[2]][0], p[t[2]][1], p[t[2]][2], N);
                    // Both lists grow together, so faceNormals[i] belongs to triangles[i].
                    mesh.triangles.push_back(t);
                    mesh.faceNormals.push_back(
                        {static_cast<float>(N[0]), static_cast<float>(N[1]), static_cast<float>(N[2])});
                }
            }
        }
    }
    return mesh;
}

std::vector<std::array<float, 3>> vertexNormals(const WeldedMesh& mesh)
{
    // Summed in double and left unnormalized until the end, so that each face weighs in by its
    // area.
    std::vector<std::array<double, 3>> sums(mesh.positions.size(), {0.0, 0.0, 0.0});
    for (const auto& t : mesh.triangles) {
        const auto& a = mesh.positions[t[0]];
        const auto& b = mesh.positions[t[1]];
        const auto& c = mesh.positions[t[2]];
        // (b - a) x (c - a): twice the area, in the face normal's direction.
        const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
        // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0), u is (1, 0, 0) and v is (0, 1, 0),
        // giving n = (0, 0, 1): length 1 for an area of 0.5.
        const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        for (const std::uint32_t i : t) {
            for (int k = 0; k < 3; ++k) sums[i][k] += n[k];
        }
    }
    std::vector<std::array<float, 3>> normals(sums.size());
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const double length =
            std::sqrt(sums[i][0] * sums[i][0] + sums[i][1] * sums[i][1] + sums[i][2] * sums[i][2]);
        // The test avoids dividing by zero, both where faces cancel out and at a vertex that no
        // triangle uses.
        for (int k = 0; k < 3; ++k)
            normals[i][k] = length > 0.0 ? static_cast<float>(sums[i][k] / length) : 0.0f;
    }
    return normals;
}

}  // namespace metaball_mesh
