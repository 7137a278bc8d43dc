// What a welded mesh is as a solid: closed or not, its parts, its volume and area.
#pragma once

#include <cstdint>
#include <string>

#include "mesh/welded_mesh.h"

namespace metaball_mesh {

struct MeshShape {
    std::uint64_t openEdges = 0;  // edges not used once in each direction by two triangles
    std::uint64_t parts = 0;      // sets of triangles connected through shared vertices
    double volume = 0.0;          // enclosed, positive for outward winding (meaningful when closed)
    double area = 0.0;
};

MeshShape measureShape(const WeldedMesh& mesh);

// One line such as "closed, 1 part, volume 0.0912 mm^3, area 1.23 mm^2", lengths in `unit`.
std::string describeShape(const MeshShape& shape, const std::string& unit);

}  // namespace metaball_mesh
