// metaball-mesh: writes the metaball surface as an OBJ, PLY or STL file.
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/scene_sources.h"
#include "command_line/version.h"
#include "interruption.h"
#include "mesh/mesh_shape.h"
#include "mesh/mesh_writers.h"
#include "mesh/sampled_surface.h"
#include "mesh_options.h"
#include "output_file.h"
#include "processors.h"
#include "progress_line.h"

namespace {

// Shared by wrong options and by output that cannot be written, since main reports both through
// fail.
constexpr int kUsageError = 2;

// Returns the exit code so that main can report and leave in one statement, which still runs the
// destructors of its locals, among them the output file's.
int fail(const std::string& message)
{
    std::fprintf(stderr, "metaball-mesh: %s\n", message.c_str());
    return kUsageError;
}

// Leaves the exit code alone: a run that warned still returns 0 if its output is written. Standard
// error keeps the text out of a mesh or count sent to standard output.
void warn(const std::string& message)
{
    std::fprintf(stderr, "metaball-mesh: warning: %s\n", message.c_str());
}

bool writeDrawnMesh(std::FILE* out, metaball_mesh::MeshFormat format,
                    const std::vector<metaball_mesh::MeshTriangle>& triangles,
                    const metaball_mesh::MeshNotes& notes)
{
    switch (format) {
        case metaball_mesh::MeshFormat::Obj:
            return metaball_mesh::writeObj(out, triangles, notes);
        case metaball_mesh::MeshFormat::Ply:
            return metaball_mesh::writePly(out, triangles, notes);
        case metaball_mesh::MeshFormat::Stl:
            return metaball_mesh::writeStl(out, triangles, notes);
    }
    // Reached only when format holds none of the three enumerators.
    return false;
}

bool writeWeldedMesh(std::FILE* out, metaball_mesh::MeshFormat format, const metaball_mesh::WeldedMesh& mesh,
                     const metaball_mesh::MeshNotes& notes)
{
    // Stays empty for STL, whose writer takes no vertex normals, so they are not computed for it.
    std::vector<std::array<float, 3>> normals;
    if (format != metaball_mesh::MeshFormat::Stl)
        normals = metaball_mesh::vertexNormals(mesh);
    switch (format) {
        case metaball_mesh::MeshFormat::Obj:
            return metaball_mesh::writeWeldedObj(out, mesh, &normals, notes);
        case metaball_mesh::MeshFormat::Ply:
            return metaball_mesh::writeWeldedPly(out, mesh, &normals, notes);
        case metaball_mesh::MeshFormat::Stl:
            return metaball_mesh::writeWeldedStl(out, mesh, notes);
    }
    return false;
}

// Applies --size or --scale; false (with the reason) when the result would not be finite.
bool scaleMesh(const metaball_mesh::MeshOptions& options, metaball_mesh::WeldedMesh& mesh,
               metaball_mesh::MeshNotes& notes, std::string& error)
{
    // For --size the factor depends on the mesh: an extent of 1.6 and --size 40 give 40 / 1.6 =
    // 25. For --scale it is the option's number itself. parseOptions refuses the two together, so
    // the order of the branches decides nothing.
    double factor = 1.0;
    char units[160];
    if (options.size) {
        const double extent = metaball_mesh::largestExtent(mesh);
        // Also keeps the division below from having a zero divisor. The notes keep their default
        // units in this case.
        if (extent == 0.0)
            return true;  // nothing to size: the empty mesh has its own warning
        factor = *options.size / extent;
        std::snprintf(units, sizeof units,
                      "coordinates in millimetres (STL's convention), largest extent %.9g mm", *options.size);
    } else if (options.scale) {
        factor = *options.scale;
        std::snprintf(
            units, sizeof units,
            "coordinates in millimetres (STL's convention), %.9g mm per unit of the grid's -1..+1 box",
            *options.scale);
    } else {
        return true;
    }
    // The mesh is changed in place before the check, so after a false return it holds the scaled,
    // partly non-finite numbers and must not be written.
    metaball_mesh::scalePositions(mesh, factor);
    for (const auto& p : mesh.positions) {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            error = "the mesh scaled that way has coordinates beyond single precision";
            return false;
        }
    }
    notes.units = units;
    notes.shortUnits = "millimetres";
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (command_line::answerVersion(argc, argv, "metaball-mesh"))
        return 0;
    // Comes before the output file is opened, so the handlers are in place by the time a temporary
    // file can exist.
    metaball_mesh::installInterruptionHandlers();
    std::string error;
    const auto options = metaball_mesh::parseOptions(argc, argv, error);
    if (!options)
        return fail(error);
    if (options->help) {
        std::fputs(metaball_mesh::kUsage, stdout);
        return 0;
    }
    const metaball_mesh::MeshFormat format = metaball_mesh::resolveFormat(*options);
    const bool writesMesh = !options->countOnly;
    // Tests for a missing --output, not for standard output as such: an explicit "--output -"
    // passes and sends the STL there. With --count the format does not matter.
    if (writesMesh && format == metaball_mesh::MeshFormat::Stl && options->output.empty())
        return fail("binary STL needs --output FILE");

    metaball_mesh::SurfaceRequest request;
    // One --sphere is enough to replace the scene's start sources; the two sets are not mixed.
    for (const auto& sphere : options->spheres) request.sources.push_back({sphere.position, sphere.radius});
    if (options->spheres.empty()) {
        for (const metaball_scene::SourceStart& source : metaball_scene::kStartSources)
            request.sources.push_back({source.position(), source.radius});
    }
    request.quality = options->quality;
    request.form =
        options->asDrawn ? metaball_mesh::SurfaceForm::AsDrawn : metaball_mesh::SurfaceForm::Welded;
    request.countOnly = options->countOnly;
    request.jobs = options->jobs ? *options->jobs : metaball_mesh::usableProcessors();
    metaball_mesh::ProgressLine progress;
    // Holds progress by reference, so progress has to outlive the sampling call.
    request.progress = [&progress](int done, int total) { progress.show(done, total); };

    // The output is opened only once the mesh is ready, so an interrupted computation leaves no
    // file behind.
    metaball_mesh::SampledSurface surface = metaball_mesh::sampleSurface(request);
    progress.finish();
    if (surface.nonFinite > 0) {
        warn(std::to_string(surface.nonFinite) +
             " triangles left out: a coordinate or normal was not finite (a source exactly on a grid point)");
    }
    // An empty mesh is a warning, not a failure: the file is still written, without triangles. The
    // boundary warning is left out then.
    if (surface.triangles == 0)
        warn("no surface inside the grid's -1..+1 box: the mesh is empty");
    else if (surface.meetsBoundary)
        warn("the surface reaches the grid's -1..+1 box and is cut open there");

    if (!writesMesh) {
        std::printf("%llu\n", static_cast<unsigned long long>(surface.triangles));
    } else {
        metaball_mesh::MeshNotes notes;
        notes.nonFinite = surface.nonFinite;
        // Scaling comes before the output is opened, so a scale that fails leaves an existing file
        // untouched. Triangles as drawn skip it; parseOptions has already refused --size and
        // --scale for them.
        if (!options->asDrawn && !scaleMesh(*options, surface.welded, notes, error))
            return fail(error);
        metaball_mesh::OutputFile file;
        if (!file.open(options->output.empty() ? "-" : options->output, error))
            return fail(error);
        // Cleared so that a value left by an earlier call is not reported as the reason for a
        // failed write. If the writer fails without setting errno, EIO stands in below.
        errno = 0;
        const bool written = options->asDrawn ? writeDrawnMesh(file.stream(), format, surface.drawn, notes)
                                              : writeWeldedMesh(file.stream(), format, surface.welded, notes);
        if (!written)
            return fail(file.writeError(errno != 0 ? errno : EIO));
        // The writers' success is not enough: a regular file gets its new content only here.
        // Returning earlier leaves the old one, and the destructor removes the temporary file.
        if (!file.commit(error))
            return fail(error);
        // Measured after scaleMesh, so the figures are in the same unit as the coordinates
        // written, and printed only once the output is committed.
        if (!options->asDrawn && surface.triangles > 0) {
            const std::string unit = options->size || options->scale ? "mm" : "grid units";
            std::fprintf(
                stderr, "metaball-mesh: %s\n",
                metaball_mesh::describeShape(metaball_mesh::measureShape(surface.welded), unit).c_str());
        }
    }
    // The printf of the count is not checked where it is made, and buffered text may fail only
    // when flushed, for instance on a full disk. This check turns both into exit code 2.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return fail(std::string("cannot write standard output: ") + std::strerror(errno != 0 ? errno : EIO));
    return 0;
}
