// The engine's surface pass against the direct reading of it: the same Values at every
// point, the same NumTriangles and the same GL calls bit for bit, over many source sets.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/scene_sources.h"
#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/call_recorder.h"
#include "reference_surface_pass.h"

namespace {

using metaballs::CallRecorder;

struct SphereSpec {
    double x, y, z;
    float radius;
};

struct SourceSet {
    std::string name;
    std::vector<SphereSpec> spheres;
    std::vector<int> qualities = {1, 10, 32, 40, 64};
};

// A source class of its own: the pass must take the direct way for it and still agree.
class ShiftedSphere : public TMetaSphere {
public:
    using TMetaSphere::TMetaSphere;
    float PointInSphere(float X, float Y, float Z) const override
    {
        return TMetaSphere::PointInSphere(X, Y, Z) * 0.5f;
    }
};

std::vector<SourceSet> sourceSets()
{
    SourceSet scene{"scene", {}, {10, 20, 32, 40, 50, 64, 85, 100}};
    for (const metaball_scene::SourceStart& source : metaball_scene::kStartSources)
        scene.spheres.push_back({source.x, source.y, source.z, source.radius});
    std::vector<SourceSet> sets = {
        scene,
        {"none", {}},
        {"one sphere", {{0, 0, 0, 0.5f}}},
        {"on grid points",
         {{-0.5, 0, 0, 0.3f}, {0.5, 0.5, -0.5, 0.25f}, {-1, -1, 1, 0.4f}, {1, 1, -1, 0.2f}}},
        {"outside the lattice", {{3, 0, 0, 2.5f}, {0, -4, 0.5, 3.2f}, {0.2, 0.1, 0, 0.1f}}},
        {"zero and negative radii", {{0, 0, 0, 0.0f}, {0.3, 0.3, 0.3, -0.35f}, {-0.4, 0.1, 0.2, -0.3f}}},
        {"cut by the boundary", {{0.9, 0.9, 0.9, 0.6f}, {-1, 0, 0, 0.5f}}},
        {"huge", {{0, 0, 0, 5.0f}}, {1, 10, 100}},
    };
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> position(-1.2, 1.2);
    std::uniform_real_distribution<float> radius(-0.4f, 0.4f);
    for (int set = 0; set < 6; ++set) {
        SourceSet s{"random " + std::to_string(set), {}};
        const int count = 1 + set * 2;
        for (int i = 0; i < count; ++i)
            s.spheres.push_back({position(random), position(random), position(random), radius(random)});
        // The side bits of a row fill two 64-bit words: cells at Z = 63 straddle them.
        if (set == 5)
            s.qualities.insert(s.qualities.end(), {63, 65, 100});
        sets.push_back(s);
    }
    // More sources than the separated evaluation takes at once.
    SourceSet many{"forty sources", {}, {10, 32}};
    for (int i = 0; i < 40; ++i)
        many.spheres.push_back({position(random), position(random), position(random), radius(random) * 0.3f});
    sets.push_back(many);
    return sets;
}

struct PassResult {
    std::vector<float> values;
    int triangles;
    CallRecorder calls;
};

template <class Pass>
PassResult run(int quality, const Pass& pass)
{
    PassResult result{};
    pass(result.calls);
    result.triangles = NumTriangles;
    for (int X = 0; X <= quality; ++X) {
        for (int Y = 0; Y <= quality; ++Y) {
            for (int Z = 0; Z <= quality; ++Z) result.values.push_back(MB_GRID[X][Y][Z].Value);
        }
    }
    return result;
}

void expectSame(const PassResult& engine, const PassResult& reference, const std::string& what)
{
    EXPECT_EQ(engine.triangles, reference.triangles) << what;
    ASSERT_EQ(engine.values.size(), reference.values.size()) << what;
    EXPECT_EQ(
        std::memcmp(engine.values.data(), reference.values.data(), engine.values.size() * sizeof(float)), 0)
        << what << ": Values differ";
    ASSERT_EQ(engine.calls.calls().size(), reference.calls.calls().size()) << what;
    for (std::size_t i = 0; i < engine.calls.calls().size(); ++i)
        ASSERT_EQ(engine.calls.calls()[i], reference.calls.calls()[i]) << what << ": call " << i;
}

void poisonValues()
{
    for (auto& plane : MB_GRID)
        for (auto& row : plane)
            for (TGridPoint& point : row) point.Value = -123.0f;
}

TEST(ReferenceEquivalence, EnginePassMatchesTheDirectReading)
{
    TGLMetaBall ball{};
    for (const SourceSet& set : sourceSets()) {
        std::vector<std::unique_ptr<TMetaSphere>> spheres;
        std::vector<TMetaBall*> sources;
        for (const SphereSpec& s : set.spheres) {
            spheres.push_back(std::make_unique<TMetaSphere>(GLVector(s.x, s.y, s.z), s.radius));
            sources.push_back(spheres.back().get());
        }
        for (int quality : set.qualities) {
            ball.InitMetaBall(quality);
            // Colour changes only the emitted calls; both ways are compared on the scene.
            for (bool colour : {true, false}) {
                if (!colour && set.name != "scene")
                    continue;
                colour ? SmoothColorOn() : SmoothColorOff();
                const std::string what =
                    set.name + " at quality " + std::to_string(quality) + (colour ? " with colour" : "");
                poisonValues();
                const PassResult reference = run(quality, [&](CallRecorder& out) {
                    engine_test::referenceDrawBalls(sources, quality, out);
                });
                poisonValues();
                const PassResult engine = run(quality, [&](CallRecorder& out) { ball.Draw(sources, out); });
                expectSame(engine, reference, what);
            }
        }
    }
    SmoothColorOff();
}

TEST(ReferenceEquivalence, HoldsForOtherSourceClassesAndOlderBuilds)
{
    TGLMetaBall ball{};
    ShiftedSphere shifted(GLVector(0.1, 0, 0), 0.6f);
    TMetaSphere plain(GLVector(-0.3, 0.2, 0), 0.3f);
    const std::vector<TMetaBall*> mixed = {&plain, &shifted};
    ball.InitMetaBall(40);
    PassResult reference =
        run(40, [&](CallRecorder& out) { engine_test::referenceDrawBalls(mixed, 40, out); });
    PassResult engine = run(40, [&](CallRecorder& out) { ball.Draw(mixed, out); });
    expectSame(engine, reference, "mixed source classes");

    // A pass larger than the last build walks positions an older build left behind.
    ball.InitMetaBall(64);
    ball.InitMetaBall(20);
    const std::vector<TMetaBall*> one = {&plain};
    reference = run(50, [&](CallRecorder& out) { engine_test::referenceDrawBalls(one, 50, out); });
    engine = run(50, [&](CallRecorder& out) { TMetaBall::DrawBalls(one, 50, out); });
    expectSame(engine, reference, "quality 50 over builds 64 then 20");
}

}  // namespace
