// Mesh file formats of metaball-mesh. Each writer returns false when the stream fails.
#pragma once

#include <cstdio>
#include <vector>

#include "mesh_collector.h"

namespace metaball_mesh {

// Wavefront OBJ: per triangle three "v" lines, its face normal as "vn", then "f a//n b//n c//n".
bool writeObj(std::FILE* out, const std::vector<MeshTriangle>& triangles);

// ASCII PLY: unshared vertices with a grey colour (the colour level scaled to 0..255 and
// clamped), one face per triangle.
bool writePly(std::FILE* out, const std::vector<MeshTriangle>& triangles);

// Binary STL: 80-byte header, little-endian count, per triangle normal, three vertices and a
// zero attribute word.
bool writeStl(std::FILE* out, const std::vector<MeshTriangle>& triangles);

}  // namespace metaball_mesh
