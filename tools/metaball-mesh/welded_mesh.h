// The surface of one pass as an indexed mesh: one vertex per lattice edge the surface crosses,
// shared by every triangle that uses the edge, so a closed surface gives a closed mesh.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "metaballs/LUMO_MetaBalls.h"

namespace metaball_mesh {

struct WeldedMesh {
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<std::uint32_t, 3>> triangles;  // indices into positions, as drawn
    std::vector<std::array<float, 3>> faceNormals;        // FindNormal of each triangle
    std::size_t degenerate = 0;  // triangles dropped because two of their corners coincide
};

// The cells, cube indices and triangle lists of the drawing pass over the grid InitMetaBall
// last built for `Quality`, with the field of `B` (CheckAllSphere at every point). A crossing
// is placed by one rule whichever cell asks: Interpolate from the edge's point of lower
// index to the other. Crossings that land on a lattice point (a value within 1e-05 of 1.0)
// are that point's one vertex, and triangles left with two equal corners are dropped.
// Vertices are numbered in the order the drawing pass first reaches them.
WeldedMesh weldSurface(metaballs::SourceSpan B, int Quality);

// Area-weighted unit normal at every vertex (0, 0, 0 where the faces cancel out), pointing
// out of the blob as the face normals do.
std::vector<std::array<float, 3>> vertexNormals(const WeldedMesh& mesh);

}  // namespace metaball_mesh
