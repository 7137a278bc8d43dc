// The surface as an indexed mesh: one vertex per lattice edge the surface crosses (or per
// lattice point a crossing lands on), shared by every triangle that uses it, so a closed surface
// gives a closed mesh.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace metaball_mesh {

struct WeldedMesh {
    std::vector<std::array<float, 3>> positions;          // in the order the triangles first use them
    std::vector<std::array<std::uint32_t, 3>> triangles;  // indices into positions, wound as drawn
    std::vector<std::array<float, 3>> faceNormals;        // FindNormal of each triangle
    std::uint64_t degenerate = 0;  // triangles dropped because two of their corners coincide
};

// (b - a) x (c - a) of a triangle's corners, in double precision: twice its area, in the face
// normal's direction.
std::array<double, 3> doubledAreaNormal(const WeldedMesh& mesh, const std::array<std::uint32_t, 3>& triangle);

// Area-weighted unit normal at every vertex (0, 0, 0 where the faces cancel out), pointing
// out of the blob as the face normals do.
std::vector<std::array<float, 3>> vertexNormals(const WeldedMesh& mesh);

// Multiplies every position by `factor`, rounding each coordinate once.
void scalePositions(WeldedMesh& mesh, double factor);

// The largest of the mesh's extents along x, y and z (0 for an empty mesh).
double largestExtent(const WeldedMesh& mesh);

}  // namespace metaball_mesh
