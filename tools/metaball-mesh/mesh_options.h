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
    bool asDrawn = false;         // the triangles exactly as drawn instead of the welded mesh
    std::optional<int> jobs;      // none: the processors the process may use
    std::optional<double> size;   // the largest extent, in millimetres
    std::optional<double> scale;  // a factor on the grid's coordinates, giving millimetres
    bool help = false;
};

constexpr int kMaxJobs = 1024;

// Parses argv[1..argc-1]. On failure returns nothing and sets error to one line.
std::optional<MeshOptions> parseOptions(int argc, const char* const* argv, std::string& error);

// The format the run writes: --format, else the output's extension, else OBJ.
MeshFormat resolveFormat(const MeshOptions& options);

extern const char* const kUsage;

}  // namespace metaball_mesh
