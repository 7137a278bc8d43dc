// Mesh file formats of metaball-mesh. Each writer returns false when the stream fails.
#pragma once

#include <cstdio>
#include <vector>

#include "mesh_collector.h"
#include "welded_mesh.h"

namespace metaball_mesh {

// Wavefront OBJ: per triangle three "v" lines, its face normal as "vn", then "f a//n b//n c//n".
bool writeObj(std::FILE* out, const std::vector<MeshTriangle>& triangles);

// ASCII PLY: unshared vertices with a grey colour (the colour level scaled to 0..255 and
// clamped), one face per triangle.
bool writePly(std::FILE* out, const std::vector<MeshTriangle>& triangles);

// Binary STL: 80-byte header, little-endian count, per triangle normal, three vertices and a
// zero attribute word.
bool writeStl(std::FILE* out, const std::vector<MeshTriangle>& triangles);

// The welded mesh in the same three formats: OBJ and PLY with shared vertices (and with
// `normals`, one per vertex: OBJ "vn" lines and "f a//a ...", PLY nx, ny, nz), STL with the
// welded positions and the face normals. OBJ and PLY say in a comment what was dropped and
// that coordinates are those of the grid's -1..+1 box.
bool writeWeldedObj(std::FILE* out, const WeldedMesh& mesh, const std::vector<std::array<float, 3>>* normals);
bool writeWeldedPly(std::FILE* out, const WeldedMesh& mesh, const std::vector<std::array<float, 3>>* normals);
bool writeWeldedStl(std::FILE* out, const WeldedMesh& mesh);

}  // namespace metaball_mesh
