// Command line of metaball-mesh.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/LumoraTypes.h"

namespace metaball_mesh {

enum class MeshFormat { Obj, Ply, Stl };

struct SphereOption {
    TGLVector position;
    float radius;
};

struct MeshOptions {
    int quality = 40;
    std::vector<SphereOption> spheres;  // empty: the scene's four start sources
    std::optional<MeshFormat> format;
    std::string output;  // empty: standard output
    bool countOnly = false;
    bool weld = false;     // shared vertices instead of the triangles exactly as drawn
    bool normals = false;  // per-vertex normals (welded OBJ and PLY)
    bool help = false;
};

// Parses argv[1..argc-1]. On failure returns nothing and sets error to one line.
std::optional<MeshOptions> parseOptions(int argc, const char* const* argv, std::string& error);

// The format the run writes: --format, else the output's extension, else OBJ.
MeshFormat resolveFormat(const MeshOptions& options);

extern const char* const kUsage;

}  // namespace metaball_mesh
