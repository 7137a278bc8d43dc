// Cost of the scene's surface as a mesh at the qualities metaball-mesh takes, slab by slab.
//
//   Count/<q>/<jobs>    the triangles counted (metaball-mesh --count): every crossable block
//                       evaluated and polygonised, nothing kept. triangles is the count,
//                       ns_per_triangle the time per drawn triangle.
//   Weld/<q>/<jobs>     the welded mesh as metaball-mesh writes it, before the writing.
//   AsDrawn/<q>/<jobs>  every triangle as drawn, kept.
//
// Time grows with the crossed cells (about q^2) where the slabs' blocks bound the field; the
// peak memory of the tool itself is measured from outside, e.g.
//   /usr/bin/time -v build/tools/metaball-mesh/metaball-mesh --count --quality 800 --jobs 1
// Pin the runs (taskset) and compare only ratios measured in one run; with
// --benchmark_repetitions=N each benchmark also reports its minimum. ns_per_triangle is shown
// with the unit "s" by the library: it is nanoseconds per drawn triangle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "app/scene_sources.h"
#include "mesh/sampled_surface.h"

namespace {

metaball_mesh::SurfaceRequest sceneRequest(const benchmark::State& state, metaball_mesh::SurfaceForm form,
                                           bool countOnly)
{
    metaball_mesh::SurfaceRequest request;
    for (const auto& s : metaball_scene::kStartSources) request.sources.push_back({s.position(), s.radius});
    request.quality = static_cast<int>(state.range(0));
    request.jobs = static_cast<int>(state.range(1));
    request.form = form;
    request.countOnly = countOnly;
    return request;
}

void runSurface(benchmark::State& state, metaball_mesh::SurfaceForm form, bool countOnly)
{
    const metaball_mesh::SurfaceRequest request = sceneRequest(state, form, countOnly);
    std::uint64_t triangles = 0;
    for (auto _ : state) {
        const metaball_mesh::SampledSurface surface = metaball_mesh::sampleSurface(request);
        triangles = surface.triangles;
        benchmark::DoNotOptimize(triangles);
    }
    // Per drawn triangle: the polygonising's own unit, whatever is kept.
    metaball_mesh::SurfaceRequest drawn = request;
    drawn.form = metaball_mesh::SurfaceForm::AsDrawn;
    drawn.countOnly = true;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["ns_per_triangle"] =
        benchmark::Counter(static_cast<double>(metaball_mesh::sampleSurface(drawn).triangles) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Count(benchmark::State& state)
{
    runSurface(state, metaball_mesh::SurfaceForm::Welded, true);
}

void Weld(benchmark::State& state)
{
    runSurface(state, metaball_mesh::SurfaceForm::Welded, false);
}

void AsDrawn(benchmark::State& state)
{
    runSurface(state, metaball_mesh::SurfaceForm::AsDrawn, false);
}

double minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

void qualities(benchmark::internal::Benchmark* b)
{
    for (const int quality : {50, 100, 200, 400, 800, 1024}) b->Args({quality, 1});
    for (const int quality : {200, 800, 1024}) b->Args({quality, 4});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", minimum);
}

BENCHMARK(Count)->Apply(qualities);
BENCHMARK(Weld)->Apply(qualities);
BENCHMARK(AsDrawn)
    ->Args({100, 1})
    ->Args({800, 1})
    ->Args({800, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", minimum);

}  // namespace

BENCHMARK_MAIN();
