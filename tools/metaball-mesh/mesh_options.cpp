/*
 * Turns the command line into a MeshOptions in two stages. A loop reads the arguments one by one
 * and checks the values on their own; the combinations that contradict each other are checked
 * after it, so the order of options does not matter there. The first problem found ends the parse
 * with its message and no options. The file format may stay unset: resolveFormat settles it from
 * the output's name, both for the check on --normals and for the caller. It shares formatNamed
 * with --format, so names and extensions are matched alike.
 */
#include "mesh_options.h"

#include <strings.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "command_line/number_parsing.h"
#include "mesh/sampled_surface.h"

namespace metaball_mesh {

// The numbers are plain text: the default of 40 repeats MeshOptions::quality, and the upper limit
// repeats kMaxMeshQuality, which the parser uses. Change them together.
const char* const kUsage =
    "usage: metaball-mesh [--quality N] [--sphere X,Y,Z,R]... [--format obj|ply|stl]\n"
    "                     [--output FILE] [--count] [--as-drawn] [--size MM | --scale S]\n"
    "                     [--jobs N]\n"
    "Writes the metaball surface of one drawing pass as a closed mesh: one vertex per grid-edge\n"
    "crossing, shared by its triangles, with a normal per vertex in OBJ and PLY; then says on\n"
    "standard error whether it is closed, its parts, its volume and area. Coordinates are those\n"
    "of the sampling grid, whose box spans -1 to +1 on each axis, unless --size or --scale makes\n"
    "them millimetres (STL's convention); a surface that reaches past the box is cut open there,\n"
    "with a warning.\n"
    "  --quality N        cells per grid axis, 1 to 2048 (default 40; the scene draws 10 to 100)\n"
    "  --sphere X,Y,Z,R   a field source; repeat for more (default: the scene's four)\n"
    "  --format F         obj, ply (ASCII) or stl (binary); default from FILE's extension, else obj\n"
    "  --output FILE      write to FILE, replacing a regular file only once the mesh is\n"
    "                     complete; '-' is standard output, the default (stl needs --output)\n"
    "  --count            print the number of triangles instead of the mesh\n"
    "  --as-drawn         every triangle exactly as the program draws it, with its face normal\n"
    "                     and grey level, no vertex shared (an open soup, for comparing)\n"
    "  --size MM          scale the mesh so that its largest extent is MM millimetres\n"
    "  --scale S          multiply the grid's coordinates by S, giving millimetres\n"
    "  --jobs N           threads computing the grid's slabs (default: the processors this\n"
    "                     process may use); the file is the same for every N\n"
    "  --weld, --normals  accepted for older command lines: both are the default\n"
    "  --help             show this text\n"
    "Triangles with a coordinate that is not finite (a source exactly on a grid point) are left\n"
    "out, and how many is said on standard error and in the file's comment.\n"
    "Exit codes: 0 when the mesh (or count) was written; 2 for wrong options or an output\n"
    "that could not be written (an existing file then stays as it was).\n";

namespace {

// Why the text is no sphere, empty when it is one.
std::string parseSphere(const char* text, SphereOption& sphere)
{
    // Built before the loop so that it quotes the whole argument, while rest is cut down field by
    // field.
    const std::string notFour = std::string("--sphere needs four numbers X,Y,Z,R, not '") + text + "'";
    double fields[4];
    std::string rest = text;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = rest.find(',');
        // The first three fields need a comma after them and the fourth must have none. "0,0,1"
        // fails at i = 2, where no comma is left; "0,0,0,1,5" fails at i = 3, where rest is "1,5".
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
    // The range check in the loop comes first because converting a double beyond float's range is
    // undefined.
    sphere.radius = static_cast<float>(fields[3]);
    return {};
}

// Ignores case, so "STL" and "stl" are the same. An unknown name gives nullopt, which --format
// reports as an error and resolveFormat passes over.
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
    // Both name the default behaviour, so they change nothing in options and are kept only for the
    // conflict checks after the loop.
    bool weld = false, normals = false;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        const char* value = nullptr;
        const std::size_t equals = name.find('=');
        // Splits "--name=value" at the first equals sign, so "--output=a=b" names the file "a=b".
        // The value points into argv rather than into name, which is shortened next.
        if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = argv[i] + equals + 1;
            name.resize(equals);
        }
        // An option that reads value below must be listed here, otherwise its branch would be
        // handed a null pointer.
        const bool takesValue = name == "--quality" || name == "--sphere" || name == "--format" ||
                                name == "--output" || name == "--jobs" || name == "--size" ||
                                name == "--scale";
        if (takesValue && value == nullptr) {
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return std::nullopt;
            }
            // Takes the next argument whatever it looks like: "--output --count" writes to a file
            // named "--count". Advancing i keeps it from being read again as an option.
            value = argv[++i];
        } else if (!takesValue && value != nullptr) {
            error = name + " takes no value";
            return std::nullopt;
        }

        if (name == "--quality") {
            std::int64_t quality = 0;
            if (!number_parsing::parseWholeNumber(value, 1, kMaxMeshQuality, quality)) {
                error = std::string("--quality must be a whole number from 1 to ") +
                        std::to_string(kMaxMeshQuality) + ", not '" + value + "'";
                return std::nullopt;
            }
            options.quality = int(quality);
        } else if (name == "--jobs") {
            std::int64_t jobs = 0;
            if (!number_parsing::parseWholeNumber(value, 1, kMaxJobs, jobs)) {
                error = std::string("--jobs must be a whole number from 1 to ") + std::to_string(kMaxJobs) +
                        ", not '" + value + "'";
                return std::nullopt;
            }
            options.jobs = int(jobs);
        } else if (name == "--size" || name == "--scale") {
            // The test is written as !(number > 0.0) so that NaN is refused as well. The limit of
            // 1e30 stays well below float's largest value, about 3.4e38.
            double number = 0;
            // A finite factor that stays finite on the grid's coordinates in single precision.
            if (!number_parsing::parseRealNumber(value, number) || !(number > 0.0) || number > 1e30) {
                error = name + " must be a positive number (at most 1e30), not '" + value + "'";
                return std::nullopt;
            }
            (name == "--size" ? options.size : options.scale) = number;
        } else if (name == "--sphere") {
            SphereOption sphere{};
            // An empty text means success, so error is simply emptied for a good sphere.
            error = parseSphere(value, sphere);
            if (!error.empty())
                return std::nullopt;
            // Repeated spheres add up, whereas a repeated --quality, --size or --output replaces
            // the earlier value.
            options.spheres.push_back(sphere);
        } else if (name == "--format") {
            options.format = formatNamed(value);
            if (!options.format) {
                error = std::string("--format must be obj, ply or stl, not '") + value + "'";
                return std::nullopt;
            }
        } else if (name == "--output") {
            // An empty output stands for standard output in MeshOptions, so "--output=" would
            // otherwise pass for the default.
            if (*value == '\0') {
                error = "--output needs a file name";
                return std::nullopt;
            }
            options.output = value;
        } else if (name == "--count") {
            options.countOnly = true;
        } else if (name == "--weld") {
            weld = true;
        } else if (name == "--as-drawn") {
            options.asDrawn = true;
        } else if (name == "--normals") {
            normals = true;
        } else if (name == "--help" || name == "-h") {
            // Does not end the parse: a wrong argument beside --help is still an error, and the
            // caller shows the usage only after a successful parse.
            options.help = true;
        } else {
            error = "unknown option '" + std::string(argv[i]) + "' (see --help)";
            return std::nullopt;
        }
    }
    if (options.asDrawn && weld) {
        error = "--as-drawn and --weld ask for two different meshes: give one";
        return std::nullopt;
    }
    if (options.asDrawn && normals) {
        error = "--normals: the triangles as drawn carry face normals only";
        return std::nullopt;
    }
    // The caller does not scale triangles as drawn, so without this check the two options would be
    // ignored silently.
    if (options.asDrawn && (options.size || options.scale)) {
        error = "--as-drawn writes the numbers as drawn: --size and --scale work on the welded mesh";
        return std::nullopt;
    }
    if (options.size && options.scale) {
        error = "--size and --scale both set the mesh's scale: give one";
        return std::nullopt;
    }
    // Asks resolveFormat rather than options.format, so "--normals --output a.stl" is refused even
    // without --format.
    if (normals && resolveFormat(options) == MeshFormat::Stl) {
        error = "--normals: STL holds face normals only";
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
    // The dot must come after the last slash to belong to the file name. In "out.d/mesh" the dot
    // is at 3 and the slash at 5, so there is no extension and the format is OBJ. An unknown
    // extension such as "mesh.xyz" ends there too.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        if (const auto format = formatNamed(options.output.c_str() + dot + 1))
            return *format;
    }
    return MeshFormat::Obj;
}

}  // namespace metaball_mesh
