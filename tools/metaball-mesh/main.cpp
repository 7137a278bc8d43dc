// metaball-mesh: writes the surface one drawing pass emits as an OBJ, PLY or STL file.
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_sources.h"
#include "command_line/version.h"
#include "grid_boundary.h"
#include "interruption.h"
#include "mesh_collector.h"
#include "mesh_options.h"
#include "mesh_writers.h"
#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/culled_pass.h"
#include "output_file.h"
#include "welded_mesh.h"

namespace {

constexpr int kUsageError = 2;

int fail(const std::string& message)
{
    std::fprintf(stderr, "metaball-mesh: %s\n", message.c_str());
    return kUsageError;
}

bool writeMesh(std::FILE* out, metaball_mesh::MeshFormat format,
               const std::vector<metaball_mesh::MeshTriangle>& triangles)
{
    switch (format) {
        case metaball_mesh::MeshFormat::Obj:
            return metaball_mesh::writeObj(out, triangles);
        case metaball_mesh::MeshFormat::Ply:
            return metaball_mesh::writePly(out, triangles);
        case metaball_mesh::MeshFormat::Stl:
            return metaball_mesh::writeStl(out, triangles);
    }
    return false;
}

bool writeWeldedMesh(std::FILE* out, metaball_mesh::MeshFormat format, const metaball_mesh::WeldedMesh& mesh,
                     bool withNormals)
{
    std::vector<std::array<float, 3>> normals;
    if (withNormals)
        normals = metaball_mesh::vertexNormals(mesh);
    switch (format) {
        case metaball_mesh::MeshFormat::Obj:
            return metaball_mesh::writeWeldedObj(out, mesh, withNormals ? &normals : nullptr);
        case metaball_mesh::MeshFormat::Ply:
            return metaball_mesh::writeWeldedPly(out, mesh, withNormals ? &normals : nullptr);
        case metaball_mesh::MeshFormat::Stl:
            return metaball_mesh::writeWeldedStl(out, mesh);
    }
    return false;
}

void warn(const char* message)
{
    std::fprintf(stderr, "metaball-mesh: warning: %s\n", message);
}

}  // namespace

int main(int argc, char** argv)
{
    if (command_line::answerVersion(argc, argv, "metaball-mesh"))
        return 0;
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
    if (options->normals && format == metaball_mesh::MeshFormat::Stl)
        return fail("--normals: STL holds face normals only");
    if (writesMesh && format == metaball_mesh::MeshFormat::Stl && options->output.empty())
        return fail("binary STL needs --output FILE");

    std::vector<metaball_mesh::SphereOption> chosen = options->spheres;
    if (chosen.empty()) {
        for (const metaball_scene::SourceStart& source : metaball_scene::kStartSources)
            chosen.push_back({source.position(), source.radius});
    }
    TGLMetaBall ball{};
    std::vector<std::unique_ptr<TMetaSphere>> spheres;
    std::vector<TMetaBall*> sources;
    for (const auto& sphere : chosen) {
        spheres.emplace_back(ball.AddMetaBall(sphere.position, sphere.radius));
        sources.push_back(spheres.back().get());
    }

    // As the scene draws it: grey vertex colouring on during the pass. The output is opened
    // only once the mesh is ready, so an interrupted computation leaves no file behind.
    ball.InitMetaBall(options->quality);
    metaball_mesh::MeshCollector collector;
    metaball_mesh::WeldedMesh welded;
    std::size_t triangles = 0;
    if (options->weld) {
        welded = metaball_mesh::weldSurface(sources, options->quality);
        triangles = welded.triangles.size();
    } else {
        SmoothColorOn();
        metaballs::drawCulledSurface(sources, ball.Quality, collector);
        SmoothColorOff();
        triangles = collector.triangles().size();
    }
    if (triangles == 0)
        warn("no surface inside the grid's -1..+1 box: the mesh is empty");
    else if (metaball_mesh::surfaceMeetsBoundary(sources, options->quality))
        warn("the surface reaches the grid's -1..+1 box and is cut open there");

    if (writesMesh) {
        metaball_mesh::OutputFile file;
        if (!file.open(options->output.empty() ? "-" : options->output, error))
            return fail(error);
        errno = 0;
        const bool written = options->weld ? writeWeldedMesh(file.stream(), format, welded, options->normals)
                                           : writeMesh(file.stream(), format, collector.triangles());
        if (!written)
            return fail(file.writeError(errno != 0 ? errno : EIO));
        if (!file.commit(error))
            return fail(error);
    } else {
        std::printf("%zu\n", triangles);
    }
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return fail(std::string("cannot write standard output: ") + std::strerror(errno != 0 ? errno : EIO));
    return 0;
}
