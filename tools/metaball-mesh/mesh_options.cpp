#include "mesh_options.h"

#include <strings.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "command_line/number_parsing.h"
#include "metaballs/LUMO_MetaBalls.h"

namespace metaball_mesh {

const char* const kUsage =
    "usage: metaball-mesh [--quality N] [--sphere X,Y,Z,R]... [--format obj|ply|stl]\n"
    "                     [--output FILE] [--count] [--weld [--normals]]\n"
    "Writes the metaball surface of one drawing pass as a mesh, in the coordinates of the\n"
    "sampling grid, whose box spans -1 to +1 on each axis (no physical unit): a surface that\n"
    "reaches past the box is cut open there, with a warning.\n"
    "  --quality N        cells per grid axis, 1 to 100 (default 40)\n"
    "  --sphere X,Y,Z,R   a field source; repeat for more (default: the scene's four)\n"
    "  --format F         obj, ply (ASCII) or stl (binary); default from FILE's extension, else obj\n"
    "  --output FILE      write to FILE, replacing a regular file only once the mesh is\n"
    "                     complete; '-' is standard output, the default (stl needs --output)\n"
    "  --count            print the number of triangles instead of the mesh\n"
    "  --weld             one vertex per grid-edge crossing, shared by its triangles, so a\n"
    "                     closed surface is a closed mesh; triangles whose corners meet are\n"
    "                     dropped (default: every triangle exactly as the program draws it)\n"
    "  --normals          with --weld: a normal per vertex in OBJ and PLY\n"
    "  --help             show this text\n"
    "Exit codes: 0 when the mesh (or count) was written; 2 for wrong options or an output\n"
    "that could not be written (an existing file then stays as it was).\n";

namespace {

// Why the text is no sphere, empty when it is one.
std::string parseSphere(const char* text, SphereOption& sphere)
{
    const std::string notFour = std::string("--sphere needs four numbers X,Y,Z,R, not '") + text + "'";
    double fields[4];
    std::string rest = text;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = rest.find(',');
        if ((i < 3) != (comma != std::string::npos))
            return notFour;
        const std::string field = i < 3 ? rest.substr(0, comma) : rest;
        if (!number_parsing::parseRealNumber(field, fields[i]))
            return notFour;
        // The engine works in single precision.
        if (std::fabs(fields[i]) > std::numeric_limits<float>::max())
            return "--sphere: '" + field + "' is out of range (at most 3.4e38 either way)";
        if (i < 3)
            rest = rest.substr(comma + 1);
    }
    sphere.position = GLVector(fields[0], fields[1], fields[2]);
    sphere.radius = static_cast<float>(fields[3]);
    return {};
}

std::optional<MeshFormat> formatNamed(const char* name)
{
    if (strcasecmp(name, "obj") == 0)
        return MeshFormat::Obj;
    if (strcasecmp(name, "ply") == 0)
        return MeshFormat::Ply;
    if (strcasecmp(name, "stl") == 0)
        return MeshFormat::Stl;
    return std::nullopt;
}

}  // namespace

std::optional<MeshOptions> parseOptions(int argc, const char* const* argv, std::string& error)
{
    MeshOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        const char* value = nullptr;
        const std::size_t equals = name.find('=');
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = argv[i] + equals + 1;
            name.resize(equals);
        }
        const bool takesValue =
            name == "--quality" || name == "--sphere" || name == "--format" || name == "--output";
        if (takesValue && value == nullptr) {
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return std::nullopt;
            }
            value = argv[++i];
        } else if (!takesValue && value != nullptr) {
            error = name + " takes no value";
            return std::nullopt;
        }

        if (name == "--quality") {
            std::int64_t quality = 0;
            if (!number_parsing::parseWholeNumber(value, 1, MB_MAXQUALITY, quality)) {
                error = std::string("--quality must be a whole number from 1 to 100, not '") + value + "'";
                return std::nullopt;
            }
            options.quality = int(quality);
        } else if (name == "--sphere") {
            SphereOption sphere{};
            error = parseSphere(value, sphere);
            if (!error.empty())
                return std::nullopt;
            options.spheres.push_back(sphere);
        } else if (name == "--format") {
            options.format = formatNamed(value);
            if (!options.format) {
                error = std::string("--format must be obj, ply or stl, not '") + value + "'";
                return std::nullopt;
            }
        } else if (name == "--output") {
            if (*value == '\0') {
                error = "--output needs a file name";
                return std::nullopt;
            }
            options.output = value;
        } else if (name == "--count") {
            options.countOnly = true;
        } else if (name == "--weld") {
            options.weld = true;
        } else if (name == "--normals") {
            options.normals = true;
        } else if (name == "--help" || name == "-h") {
            options.help = true;
        } else {
            error = "unknown option '" + std::string(argv[i]) + "' (see --help)";
            return std::nullopt;
        }
    }
    if (options.normals && !options.weld) {
        error = "--normals needs --weld: the triangles as drawn carry face normals only";
        return std::nullopt;
    }
    return options;
}

MeshFormat resolveFormat(const MeshOptions& options)
{
    if (options.format)
        return *options.format;
    const std::size_t slash = options.output.rfind('/');
    const std::size_t dot = options.output.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        if (const auto format = formatNamed(options.output.c_str() + dot + 1))
            return *format;
    }
    return MeshFormat::Obj;
}

}  // namespace metaball_mesh
