// The welded mesh of metaball-mesh: closed where the surface is closed, whatever the cells'
// own interpolations do with the last bits of a crossing.
#include "tools/metaball-mesh/welded_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "app/scene_sources.h"
#include "metaballs/call_recorder.h"

namespace {

using metaball_mesh::WeldedMesh;

// How often each directed edge is used: a closed, consistently wound mesh uses every edge
// once in each direction.
std::map<std::pair<std::uint32_t, std::uint32_t>, int> directedEdges(const WeldedMesh& mesh)
{
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
    for (const auto& t : mesh.triangles) {
        for (int i = 0; i < 3; ++i) ++uses[{t[i], t[(i + 1) % 3]}];
    }
    return uses;
}

void expectClosedAndManifold(const WeldedMesh& mesh, const char* what)
{
    const auto uses = directedEdges(mesh);
    int open = 0;
    int overused = 0;
    for (const auto& [edge, count] : uses) {
        const auto back = uses.find({edge.second, edge.first});
        if (back == uses.end())
            ++open;
        if (count > 1)
            ++overused;
    }
    EXPECT_EQ(open, 0) << what;
    EXPECT_EQ(overused, 0) << what;
    // Every vertex is used, and no two share a position.
    std::set<std::uint32_t> used;
    for (const auto& t : mesh.triangles) used.insert(t.begin(), t.end());
    EXPECT_EQ(used.size(), mesh.positions.size()) << what;
    std::set<std::array<float, 3>> places(mesh.positions.begin(), mesh.positions.end());
    EXPECT_EQ(places.size(), mesh.positions.size()) << what;
}

int drawnTriangles(metaballs::SourceSpan B, int quality)
{
    TGLMetaBall ball{};
    ball.InitMetaBall(quality);
    metaballs::CallRecorder recorder;
    ball.Draw(B, recorder);
    return NumTriangles;
}

TEST(WeldedMesh, TheSceneIsClosedAtEveryQuality)
{
    const metaball_scene::SceneSources scene;
    for (const int quality : {MB_MINQUALITY, MB_VERYLOWQUALITY, MB_LOWQUALITY, MB_BASEQUALITY,
                              MB_MEDIUMQUALITY, MB_HIGHQUALITY, MB_VERYHIGHQUALITY, MB_MAXQUALITY}) {
        const int drawn = drawnTriangles(scene.span(), quality);
        const WeldedMesh mesh = metaball_mesh::weldSurface(scene.span(), quality);
        SCOPED_TRACE(quality);
        expectClosedAndManifold(mesh, "scene");
        // The same triangles as drawn, less the dropped ones.
        EXPECT_EQ(mesh.triangles.size() + mesh.degenerate, static_cast<std::size_t>(drawn));
        // One connected blob without handles: V - E + F = 2.
        const long long faces = static_cast<long long>(mesh.triangles.size());
        EXPECT_EQ(static_cast<long long>(mesh.positions.size()) - 3 * faces / 2 + faces, 2);
    }
}

// A field so flat that the values on both ends of many crossed edges lie within 1e-05 of
// 1.0: Interpolate then returns whichever end a cell starts from, so two cells sharing the
// edge put its crossing at different lattice points.
class FlatBowl : public TMetaBall {
public:
    float PointInSphere(float X, float Y, float Z) const override
    {
        return static_cast<float>(1.0 + 4e-6 * (0.4 - (double(X) * X + double(Y) * Y + double(Z) * Z)));
    }
};

TEST(WeldedMesh, CrossingsPlacedByEitherEndStayOneVertex)
{
    FlatBowl bowl;
    TMetaBall* sources[] = {&bowl};
    for (const int quality : {MB_MINQUALITY, MB_BASEQUALITY}) {
        SCOPED_TRACE(quality);
        const int drawn = drawnTriangles(sources, quality);
        const WeldedMesh mesh = metaball_mesh::weldSurface(sources, quality);
        ASSERT_GT(mesh.triangles.size(), 0u);
        EXPECT_GT(mesh.degenerate, 0u) << "crossings that land on lattice points make triangles collapse";
        EXPECT_EQ(mesh.triangles.size() + mesh.degenerate, static_cast<std::size_t>(drawn));
        expectClosedAndManifold(mesh, "flat bowl");
    }
}

TEST(WeldedMesh, VertexNormalsPointOutOfTheBlob)
{
    TMetaSphere sphere(GLVector(0.1, -0.2, 0.05), 0.5f);
    TMetaBall* sources[] = {&sphere};
    const WeldedMesh mesh = metaball_mesh::weldSurface(sources, MB_BASEQUALITY);
    expectClosedAndManifold(mesh, "sphere");
    const auto normals = metaball_mesh::vertexNormals(mesh);
    ASSERT_EQ(normals.size(), mesh.positions.size());
    for (std::size_t i = 0; i < normals.size(); ++i) {
        const auto& n = normals[i];
        const double length = std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
        ASSERT_NEAR(length, 1.0, 1e-6) << i;
        const double out[3] = {mesh.positions[i][0] - 0.1, mesh.positions[i][1] + 0.2,
                               mesh.positions[i][2] - 0.05};
        const double r = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
        // Area weighting keeps the normal within a few degrees of the sphere's own.
        EXPECT_GT((n[0] * out[0] + n[1] * out[1] + n[2] * out[2]) / r, 0.98) << i;
    }
    // And the face normals agree with the winding.
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
        const auto& p = mesh.positions[mesh.triangles[t][0]];
        const auto& f = mesh.faceNormals[t];
        EXPECT_GT(f[0] * (p[0] - 0.1f) + f[1] * (p[1] + 0.2f) + f[2] * (p[2] - 0.05f), 0.0f) << t;
    }
}

TEST(WeldedMesh, NoSurfaceGivesNoMesh)
{
    TMetaSphere far(GLVector(40, 0, 0), 0.5f);
    TMetaBall* sources[] = {&far};
    const WeldedMesh mesh = metaball_mesh::weldSurface(sources, MB_MINQUALITY);
    EXPECT_TRUE(mesh.triangles.empty());
    EXPECT_TRUE(mesh.positions.empty());
    EXPECT_EQ(mesh.degenerate, 0u);
}

}  // namespace
