// The engine's surface pass against the direct reading of it: the same Values at every
// point, the same NumTriangles and the same GL calls bit for bit, over many source sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/call_recorder.h"
#include "pass_result.h"
#include "reference_surface_pass.h"
#include "source_sets.h"

namespace {

using engine_test::expectSame;
using engine_test::PassResult;
using engine_test::poisonValues;
using engine_test::run;
using engine_test::SourceSet;
using engine_test::sourceSets;
using engine_test::SphereSource;
using metaballs::CallRecorder;

// A source class of its own: the pass must take the direct way for it and still agree.
class ShiftedSphere : public TMetaSphere {
public:
    using TMetaSphere::TMetaSphere;
    float PointInSphere(float X, float Y, float Z) const override
    {
        return TMetaSphere::PointInSphere(X, Y, Z) * 0.5f;
    }
};

TEST(ReferenceEquivalence, EnginePassMatchesTheDirectReading)
{
    TGLMetaBall ball{};
    for (const SourceSet& set : sourceSets()) {
        std::vector<std::unique_ptr<TMetaSphere>> spheres;
        std::vector<TMetaBall*> sources;
        for (const SphereSource& s : set.spheres) {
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
