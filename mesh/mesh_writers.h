// Mesh file formats: OBJ, ASCII PLY and binary STL. Each writer returns false when the stream
// fails.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "mesh/mesh_triangle.h"
#include "mesh/welded_mesh.h"

namespace metaball_mesh {

// What the files' comments say beside the mesh.
struct MeshNotes {
    // Triangles left out for a coordinate or normal that is not finite; said only when not 0.
    std::uint64_t nonFinite = 0;
    // What the coordinates are (welded files).
    std::string units = "coordinates in the sampling grid's -1..+1 box, no physical unit";
    std::string shortUnits = "grid units";  // the same in STL's 80-byte header
};

// Wavefront OBJ: per triangle three "v" lines, its face normal as "vn", then "f a//n b//n c//n".
bool writeObj(std::FILE* out, const std::vector<MeshTriangle>& triangles, const MeshNotes& notes);

// ASCII PLY: unshared vertices with a grey colour (the colour level scaled to 0..255 and
// clamped), one face per triangle.
bool writePly(std::FILE* out, const std::vector<MeshTriangle>& triangles, const MeshNotes& notes);

// Binary STL: 80-byte header, little-endian count, per triangle normal, three vertices and a
// zero attribute word.
bool writeStl(std::FILE* out, const std::vector<MeshTriangle>& triangles, const MeshNotes& notes);

// The welded mesh in the same three formats: OBJ and PLY with shared vertices (and with
// `normals`, one per vertex: OBJ "vn" lines and "f a//a ...", PLY nx, ny, nz), STL with the
// welded positions and the face normals. OBJ and PLY say in a comment what was dropped and
// what the coordinates are; STL's header says it in short.
bool writeWeldedObj(std::FILE* out, const WeldedMesh& mesh, const std::vector<std::array<float, 3>>* normals,
                    const MeshNotes& notes);
bool writeWeldedPly(std::FILE* out, const WeldedMesh& mesh, const std::vector<std::array<float, 3>>* normals,
                    const MeshNotes& notes);
bool writeWeldedStl(std::FILE* out, const WeldedMesh& mesh, const MeshNotes& notes);

}  // namespace metaball_mesh
