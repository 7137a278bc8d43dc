// The surface sampled slab by slab: the program's drawn triangles bit for bit where the engine
// can draw them, the same files for every number of threads, closed welded meshes whatever the
// cells' own interpolations do with the last bits of a crossing, and no number that is not finite.
#include "mesh/sampled_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "app/scene_sources.h"
#include "mesh/mesh_shape.h"
#include "metaballs/call_recorder.h"

namespace {

using metaball_mesh::SampledSurface;
using metaball_mesh::SphereSource;
using metaball_mesh::SurfaceForm;
using metaball_mesh::WeldedMesh;

std::vector<SphereSource> sceneSources()
{
    std::vector<SphereSource> sources;
    for (const auto& s : metaball_scene::kStartSources) sources.push_back({s.position(), s.radius});
    return sources;
}

SampledSurface sample(const std::vector<SphereSource>& sources, int quality, SurfaceForm form, int jobs = 1,
                      bool countOnly = false)
{
    metaball_mesh::SurfaceRequest request;
    request.sources = sources;
    request.quality = quality;
    request.form = form;
    request.jobs = jobs;
    request.countOnly = countOnly;
    return metaball_mesh::sampleSurface(request);
}

// The triangles the engine's pass sends, as the drawn stream's writers keep them.
std::vector<metaball_mesh::MeshTriangle> drawnByTheEngine(const std::vector<SphereSource>& sources,
                                                          int quality)
{
    std::vector<std::unique_ptr<TMetaSphere>> spheres;
    std::vector<TMetaBall*> balls;
    for (const SphereSource& s : sources) {
        spheres.push_back(std::make_unique<TMetaSphere>(s.position, s.radius));
        balls.push_back(spheres.back().get());
    }
    TGLMetaBall ball{};
    ball.InitMetaBall(quality);
    metaballs::CallRecorder recorder;
    SmoothColorOn();
    ball.Draw(balls, recorder);
    SmoothColorOff();
    std::vector<metaball_mesh::MeshTriangle> triangles;
    int vertex = 0;
    float grey = 0;
    for (const metaballs::RecordedCall& c : recorder.calls()) {
        if (c.call == metaballs::GlCall::Normal3f) {
            triangles.push_back({});
            std::memcpy(triangles.back().normal, c.args, sizeof triangles.back().normal);
            vertex = 0;
        } else if (c.call == metaballs::GlCall::Color3f) {
            grey = c.args[0];
        } else if (c.call == metaballs::GlCall::Vertex3fv) {
            std::memcpy(triangles.back().vertex[vertex], c.args, sizeof triangles.back().vertex[vertex]);
            triangles.back().grey[vertex++] = grey;
        }
    }
    return triangles;
}

bool sameBits(const std::vector<metaball_mesh::MeshTriangle>& a,
              const std::vector<metaball_mesh::MeshTriangle>& b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

bool sameMesh(const WeldedMesh& a, const WeldedMesh& b)
{
    return a.positions == b.positions && a.triangles == b.triangles && a.faceNormals == b.faceNormals &&
           a.degenerate == b.degenerate;
}

bool onBox(const std::array<float, 3>& p)
{
    for (const float c : p) {
        if (std::fabs(c) == 1.0f)
            return true;
    }
    return false;
}

// Every edge used once in each direction, except edges on the grid's box where the surface is
// cut (when `cutByTheBox`); every vertex used and no two at one place.
void expectClosedAndManifold(const WeldedMesh& mesh, bool cutByTheBox = false)
{
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
    for (const auto& t : mesh.triangles) {
        for (int i = 0; i < 3; ++i) ++uses[{t[i], t[(i + 1) % 3]}];
    }
    int open = 0, overused = 0;
    for (const auto& [edge, count] : uses) {
        if (count > 1)
            ++overused;
        const bool cut =
            cutByTheBox && onBox(mesh.positions[edge.first]) && onBox(mesh.positions[edge.second]);
        if (uses.count({edge.second, edge.first}) == 0 && !cut)
            ++open;
    }
    EXPECT_EQ(open, 0);
    EXPECT_EQ(overused, 0);
    std::set<std::uint32_t> used;
    for (const auto& t : mesh.triangles) used.insert(t.begin(), t.end());
    EXPECT_EQ(used.size(), mesh.positions.size());
    const std::set<std::array<float, 3>> places(mesh.positions.begin(), mesh.positions.end());
    EXPECT_EQ(places.size(), mesh.positions.size());
}

TEST(SampledSurface, DrawnTrianglesAreTheEnginesBitForBit)
{
    const std::vector<SphereSource> oneSphere = {{GLVector(0.1, -0.2, 0.05), 0.5f}};
    // A source of radius 0 exactly on a lattice point (0 / 0 there) beside the scene's.
    std::vector<SphereSource> withNaN = sceneSources();
    withNaN.push_back({GLVector(0, 0, 0), 0.0f});
    const struct {
        const char* name;
        std::vector<SphereSource> sources;
    } cases[] = {
        {"scene", sceneSources()}, {"one sphere", oneSphere}, {"a NaN point", withNaN}, {"none", {}}};
    for (const auto& c : cases) {
        for (const int quality : {1, 7, 10, 33, 40, 64, 100}) {
            SCOPED_TRACE(std::string(c.name) + " at quality " + std::to_string(quality));
            // Less the triangles with a number that is not finite, which the engine draws as they
            // come and a mesh leaves out.
            auto expected = drawnByTheEngine(c.sources, quality);
            const auto finite = [](const metaball_mesh::MeshTriangle& t) {
                for (const float n : t.normal) {
                    if (!std::isfinite(n))
                        return false;
                }
                for (const auto& v : t.vertex) {
                    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
                        return false;
                }
                return true;
            };
            const std::size_t sent = expected.size();
            expected.erase(
                std::remove_if(expected.begin(), expected.end(), [&](const auto& t) { return !finite(t); }),
                expected.end());
            for (const int jobs : {1, 3}) {
                const SampledSurface surface = sample(c.sources, quality, SurfaceForm::AsDrawn, jobs);
                EXPECT_TRUE(sameBits(surface.drawn, expected)) << jobs << " jobs";
                EXPECT_EQ(surface.triangles, expected.size());
                EXPECT_EQ(surface.nonFinite, sent - expected.size());
                EXPECT_EQ(sample(c.sources, quality, SurfaceForm::AsDrawn, jobs, true).triangles,
                          expected.size());
            }
        }
    }
}

TEST(SampledSurface, FinerGridsGiveTheSameMeshForEveryNumberOfThreads)
{
    for (const int quality : {101, 257, 600}) {
        SCOPED_TRACE(quality);
        const SampledSurface one = sample(sceneSources(), quality, SurfaceForm::Welded, 1);
        const SampledSurface four = sample(sceneSources(), quality, SurfaceForm::Welded, 4);
        EXPECT_TRUE(sameMesh(one.welded, four.welded));
        expectClosedAndManifold(four.welded);
        const metaball_mesh::MeshShape shape = metaball_mesh::measureShape(four.welded);
        EXPECT_EQ(shape.openEdges, 0u);
        EXPECT_EQ(shape.parts, 1u);
        EXPECT_EQ(sample(sceneSources(), quality, SurfaceForm::Welded, 5, true).triangles,
                  four.welded.triangles.size());
        const SampledSurface drawnOne = sample(sceneSources(), quality, SurfaceForm::AsDrawn, 1);
        EXPECT_TRUE(sameBits(drawnOne.drawn, sample(sceneSources(), quality, SurfaceForm::AsDrawn, 4).drawn));
        // The weld drops only degenerate triangles of the drawn ones.
        EXPECT_EQ(four.welded.triangles.size() + four.welded.degenerate, drawnOne.drawn.size());
    }
}

// Every cell of the lattice polygonised from every point's value, with no block passed over:
// the number of triangles the pass rule gives.
std::uint64_t trianglesOfEveryCell(const std::vector<SphereSource>& sources, int quality)
{
    const float increment = static_cast<float>(2.0 / quality);
    const auto coordinate = [&](int axis, int i) {
        const double step = i * static_cast<double>(increment);
        return static_cast<float>(axis == 2 ? 1.0 - step : step + -1.0);
    };
    std::vector<std::unique_ptr<TMetaSphere>> spheres;
    std::vector<TMetaBall*> balls;
    for (const SphereSource& s : sources) {
        spheres.push_back(std::make_unique<TMetaSphere>(s.position, s.radius));
        balls.push_back(spheres.back().get());
    }
    const auto valueAt = [&](int X, int Y, int Z) {
        return TMetaBall::CheckAllSphere(balls,
                                         TGLVector{coordinate(0, X), coordinate(1, Y), coordinate(2, Z)});
    };
    const std::size_t side = static_cast<std::size_t>(quality) + 1;
    std::vector<float> lower(side * side), upper(side * side);
    for (int Y = 0; Y <= quality; ++Y) {
        for (int Z = 0; Z <= quality; ++Z) lower[Y * side + Z] = valueAt(0, Y, Z);
    }
    std::uint64_t triangles = 0;
    for (int X = 0; X < quality; ++X) {
        for (int Y = 0; Y <= quality; ++Y) {
            for (int Z = 0; Z <= quality; ++Z) upper[Y * side + Z] = valueAt(X + 1, Y, Z);
        }
        for (int Y = 0; Y < quality; ++Y) {
            for (int Z = 0; Z < quality; ++Z) {
                int cubeIndex = 0;
                for (int k = 0; k < 8; ++k) {
                    const auto& o = metaballs::kCornerOffsets[k];
                    const float v = (o[0] ? upper : lower)[(Y + o[1]) * side + Z + o[2]];
                    if (!(v >= 1.0f))
                        cubeIndex |= 1 << k;
                }
                for (const int* row = TriangleTable[cubeIndex]; *row != -1; row += 3) ++triangles;
            }
        }
        lower.swap(upper);
    }
    return triangles;
}

TEST(SampledSurface, PassingOverBlocksLosesNoCrossedCell)
{
    // Surfaces that graze block boundaries, tiny blobs inside one block, and a source far
    // outside whose field reaches in.
    const struct {
        const char* name;
        std::vector<SphereSource> sources;
    } cases[] = {{"scene", sceneSources()},
                 {"tiny blobs", {{GLVector(0.013, -0.5, 0.7), 0.004f}, {GLVector(-0.9, 0.9, -0.9), 0.01f}}},
                 {"on block planes", {{GLVector(0, 0, 0), 0.5f}, {GLVector(0.5, 0.5, 0.5), 0.25f}}},
                 {"from afar", {{GLVector(3, 0, 0), 2.9f}}}};
    for (const auto& c : cases) {
        for (const int quality : {128, 131}) {
            SCOPED_TRACE(std::string(c.name) + " at quality " + std::to_string(quality));
            EXPECT_EQ(sample(c.sources, quality, SurfaceForm::AsDrawn, 2, true).triangles,
                      trianglesOfEveryCell(c.sources, quality));
        }
    }
}

TEST(SampledSurface, CrossingsPlacedByEitherEndStayOneVertex)
{
    // A sphere so large that near the grid its field is a plane with values within 1e-05 of 1.0
    // on both ends of many crossed edges: Interpolate then returns whichever end a cell starts
    // from, so two cells sharing the edge put its crossing at different lattice points.
    const std::vector<SphereSource> plane = {{GLVector(-6e4, -3e4, -7.4e4), 99880.0f}};
    for (const int quality : {MB_MINQUALITY, MB_BASEQUALITY, 150}) {
        SCOPED_TRACE(quality);
        const SampledSurface welded = sample(plane, quality, SurfaceForm::Welded, 2);
        ASSERT_GT(welded.welded.triangles.size(), 0u);
        EXPECT_GT(welded.welded.degenerate, 0u)
            << "crossings that land on lattice points make triangles collapse";
        EXPECT_EQ(welded.welded.triangles.size() + welded.welded.degenerate,
                  sample(plane, quality, SurfaceForm::AsDrawn).triangles);
        expectClosedAndManifold(welded.welded, true);
    }
}

TEST(SampledSurface, VertexNormalsPointOutOfTheBlob)
{
    const SampledSurface surface =
        sample({{GLVector(0.1, -0.2, 0.05), 0.5f}}, MB_BASEQUALITY, SurfaceForm::Welded);
    const WeldedMesh& mesh = surface.welded;
    expectClosedAndManifold(mesh);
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
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
        const auto& p = mesh.positions[mesh.triangles[t][0]];
        const auto& f = mesh.faceNormals[t];
        EXPECT_GT(f[0] * (p[0] - 0.1f) + f[1] * (p[1] + 0.2f) + f[2] * (p[2] - 0.05f), 0.0f) << t;
    }
    // A sphere of radius 0.5: the mesh's volume and area come near the sphere's.
    const metaball_mesh::MeshShape shape = metaball_mesh::measureShape(mesh);
    const double pi = std::acos(-1.0);
    EXPECT_NEAR(shape.volume, 4.0 / 3.0 * pi * 0.125, 0.01);
    EXPECT_NEAR(shape.area, 4.0 * pi * 0.25, 0.03);
    EXPECT_EQ(shape.parts, 1u);
}

TEST(SampledSurface, SourcesOnLatticePointsGiveNoNumberThatIsNotFinite)
{
    // At quality 64 the lattice has a point at the centre: the tiny sphere's value there is
    // infinite, and every crossing beside it NaN.
    const std::vector<SphereSource> onPoint = {{GLVector(0, 0, 0), 1e-45f}};
    const SampledSurface drawn = sample(onPoint, 64, SurfaceForm::AsDrawn, 2);
    EXPECT_EQ(drawn.nonFinite, 8u);
    EXPECT_EQ(drawn.triangles, 0u);
    EXPECT_TRUE(drawn.drawn.empty());
    // Welded, the crossings run from the lower point: those towards the infinite point land on
    // their other end and stay finite.
    const SampledSurface welded = sample(onPoint, 64, SurfaceForm::Welded, 2);
    EXPECT_GT(welded.nonFinite, 0u);
    EXPECT_EQ(welded.triangles + welded.nonFinite + welded.welded.degenerate, 8u);
    for (const auto& p : welded.welded.positions) ASSERT_TRUE(std::isfinite(p[0] + p[1] + p[2]));
    // Beside a closed blob, the blob is kept whole.
    std::vector<SphereSource> both = sceneSources();
    both.push_back({GLVector(-1, -1, 1), 1e-45f});
    const SampledSurface surface = sample(both, 40, SurfaceForm::Welded);
    EXPECT_GT(surface.nonFinite, 0u);
    for (const auto& p : surface.welded.positions) ASSERT_TRUE(std::isfinite(p[0] + p[1] + p[2]));
    EXPECT_EQ(surface.welded.triangles.size(),
              sample(sceneSources(), 40, SurfaceForm::Welded).welded.triangles.size());
}

TEST(SampledSurface, NoSurfaceGivesNoMeshAndTheBoxCutIsSeen)
{
    const SampledSurface far = sample({{GLVector(40, 0, 0), 0.5f}}, MB_MINQUALITY, SurfaceForm::Welded);
    EXPECT_TRUE(far.welded.triangles.empty());
    EXPECT_TRUE(far.welded.positions.empty());
    EXPECT_FALSE(far.meetsBoundary);
    EXPECT_TRUE(sample({{GLVector(0, 0, 0), 1.5f}}, 20, SurfaceForm::Welded).meetsBoundary);
    EXPECT_FALSE(sample(sceneSources(), 20, SurfaceForm::Welded).meetsBoundary);
}

}  // namespace
