// metaball-mesh: writes the surface one drawing pass emits as an OBJ, PLY or STL file.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_sources.h"
#include "mesh_collector.h"
#include "mesh_options.h"
#include "mesh_writers.h"
#include "metaballs/LUMO_MetaBalls.h"
#include "replacing_file.h"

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

}  // namespace

int main(int argc, char** argv)
{
    std::string error;
    const auto options = metaball_mesh::parseOptions(argc, argv, error);
    if (!options)
        return fail(error);
    if (options->help) {
        std::fputs(metaball_mesh::kUsage, stdout);
        return 0;
    }
    const metaball_mesh::MeshFormat format = metaball_mesh::resolveFormat(*options);
    const bool writesMesh = !options->countOnly || !options->output.empty();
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

    metaball_mesh::ReplacingFile file;
    if (writesMesh && !options->output.empty() && !file.open(options->output, error))
        return fail(error);

    // As the scene draws it: grey vertex colouring on during the pass.
    ball.InitMetaBall(options->quality);
    metaball_mesh::MeshCollector collector;
    SmoothColorOn();
    ball.Draw(sources, collector);
    SmoothColorOff();

    if (writesMesh) {
        std::FILE* out = options->output.empty() ? stdout : file.stream();
        if (!writeMesh(out, format, collector.triangles()))
            return fail("cannot write " +
                        (options->output.empty() ? std::string("standard output") : options->output));
        if (!options->output.empty() && !file.commit(error))
            return fail(error);
    }
    if (options->countOnly)
        std::printf("%d\n", NumTriangles);
    if (std::fflush(stdout) != 0)
        return fail("cannot write standard output");
    return 0;
}
