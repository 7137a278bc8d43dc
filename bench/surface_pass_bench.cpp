// Cost of the metaball surface pass with the scene's four sources, stage by stage, against
// the floors set by the arithmetic each stage cannot do without.
//
//   Evaluation/<q>     the values alone: every point's Value and side bit, as a pass computes
//                      them for sphere sources. floor_ms is the best of 15 runs of the
//                      division floor (below) measured in the same benchmark; vs_floor is the
//                      mean time over it.
//   CrossedCells/<q>   polygonising the crossed cells of a grid a pass has evaluated (values
//                      fixed, colouring on, calls dropped). ns_per_cell is per crossed cell;
//                      arith_ms is the best of 15 runs of as many double divisions and square
//                      roots as polygonising those cells one by one takes (a division per
//                      flagged edge of each cell; per triangle a square root and three
//                      divisions for its normal and a square root for each vertex's colour),
//                      vectorised, with nothing else; vs_arith is the mean time over it.
//   SurfacePass/<q>    whole passes as the scene draws them (colouring on), calls dropped;
//   SurfacePassRecorded/<q>  the same with every call recorded. Both with floor_ms and
//                      vs_floor as Evaluation.
//   CulledPass/<q>     the culled pass (metaballs/culled_pass.h) as the scene draws it, calls
//                      dropped, with floor_ms and vs_floor as above; evaluated is the fraction
//                      of the grid's points it evaluated.
//   CulledPassUnlit/<q>  the same to a receiver that shows no normal, as the scene's unlit
//                      frame draws through its vertex arrays: of each batch's face normals only
//                      the last one is solved.
//   SlabPass/<q>       the pass's triangles at q = 50 .. 1024 through metaball-mesh's slab
//                      driver (the same rule past the scene's grid), counted, on one job;
//                      triangles is their count.
//   DivisionFloor/<q>  the pass's (Q + 1)^3 x 4 double divisions alone, vectorised.
//   InitMetaBall/<q>   a change of quality.
//
// Every benchmark also reports the minimum over repetitions (--benchmark_repetitions=N).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "app/scene_sources.h"
#include "mesh/sampled_surface.h"
#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/call_recorder.h"
#include "metaballs/culled_pass.h"
#include "metaballs/null_receiver.h"
#include "metaballs/surface_pass.h"

namespace {

constexpr int kSources = 4;

// The fastest of 15 runs, in seconds.
template <class Run>
double bestSeconds(Run run)
{
    double best = 1e9;
    for (int i = 0; i < 15; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

// Exactly (Q + 1)^3 * kSources double divisions, vectorised, and nothing else that costs:
// the memory barrier after each run of divisions only keeps them from being merged away.
__attribute__((target_clones("avx2", "default"))) void divideAll(int quality, const double* numerators,
                                                                 const double* denominators,
                                                                 double* quotients)
{
    const int points = quality + 1;
    for (int row = 0; row < points * points; ++row) {
        for (int s = 0; s < kSources; ++s) {
            const double numerator = numerators[s];
            const double* d = denominators + s * points;
            for (int z = 0; z < points; ++z) quotients[z] = numerator / d[z];
            asm volatile("" ::: "memory");
        }
    }
}

struct DivisionFloor {
    explicit DivisionFloor(int q) : quality(q), denominators(kSources * (q + 1)), quotients(q + 1)
    {
        for (std::size_t i = 0; i < denominators.size(); ++i)
            denominators[i] = 0.3 + 0.001 * static_cast<double>(i);
    }
    void run() { divideAll(quality, numerators, denominators.data(), quotients.data()); }
    double bestSeconds()
    {
        return ::bestSeconds([this] { run(); });
    }

    int quality;
    double numerators[kSources] = {0.0225, 0.09, 0.04, 0.04};
    std::vector<double> denominators;
    std::vector<double> quotients;
};

// Exactly `divisions` double divisions and `roots` double square roots, vectorised, on
// operands that stay in the first-level cache.
constexpr int kArithmeticBlock = 512;

__attribute__((target_clones("avx2", "default"))) void divideAndRoot(long divisions, long roots,
                                                                     const double* a, const double* b,
                                                                     double* out)
{
    for (long done = 0; done < divisions; done += kArithmeticBlock) {
        const int n = static_cast<int>(std::min<long>(kArithmeticBlock, divisions - done));
        for (int i = 0; i < n; ++i) out[i] = a[i] / b[i];
        asm volatile("" ::: "memory");
    }
    for (long done = 0; done < roots; done += kArithmeticBlock) {
        const int n = static_cast<int>(std::min<long>(kArithmeticBlock, roots - done));
        for (int i = 0; i < n; ++i) out[i] = std::sqrt(a[i]);
        asm volatile("" ::: "memory");
    }
}

struct ArithmeticFloor {
    ArithmeticFloor(long d, long r)
        : divisions(d), roots(r), a(kArithmeticBlock), b(kArithmeticBlock), out(kArithmeticBlock)
    {
        for (int i = 0; i < kArithmeticBlock; ++i) {
            a[i] = 0.5 + 0.002 * i;
            b[i] = 0.3 + 0.001 * i;
        }
    }
    void run() { divideAndRoot(divisions, roots, a.data(), b.data(), out.data()); }

    long divisions, roots;
    std::vector<double> a, b, out;
};

// The cells of the evaluated grid that polygonising visits, and their flagged edges.
struct CrossedCellCount {
    long cells = 0;
    long edges = 0;
};

CrossedCellCount countCrossedCells(int quality)
{
    CrossedCellCount count;
    for (int X = 0; X < quality; ++X) {
        for (int Y = 0; Y < quality; ++Y) {
            for (int Z = 0; Z < quality; ++Z) {
                int cubeIndex = 0;
                for (int k = 0; k < 8; ++k) {
                    const int(&d)[3] = metaballs::kCornerOffsets[k];
                    if (!(MB_GRID[X + d[0]][Y + d[1]][Z + d[2]].Value >= 1.0f))
                        cubeIndex |= 1 << k;
                }
                const int edges = EdgeTable[cubeIndex];
                count.cells += edges != 0;
                count.edges += __builtin_popcount(static_cast<unsigned>(edges));
            }
        }
    }
    return count;
}

double cells(int quality)
{
    return static_cast<double>(quality) * quality * quality;
}

enum class Pass { Literal, Culled };

template <class Receiver>
void runPasses(benchmark::State& state, Receiver& out, bool clearBetween, Pass pass = Pass::Literal)
{
    const int quality = static_cast<int>(state.range(0));
    const metaball_scene::SceneSources scene;
    TGLMetaBall ball{};
    ball.InitMetaBall(quality);
    SmoothColorOn();  // as the scene draws
    // The points the pass evaluated.
    auto draw = [&] {
        if (pass == Pass::Culled)
            return metaballs::drawCulledSurface(scene.span(), quality, out);
        ball.Draw(scene.span(), out);
        return (quality + 1) * (quality + 1) * (quality + 1);
    };
    int evaluated = draw();  // warm the grid (and the recorder's storage)
    DivisionFloor floor(quality);
    const double floorSeconds = floor.bestSeconds();

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if constexpr (std::is_same_v<Receiver, metaballs::CallRecorder>) {
            if (clearBetween)
                out.clear();
        }
        evaluated = draw();
        benchmark::DoNotOptimize(NumTriangles);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    SmoothColorOff();
    const double perPass = elapsed.count() / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cells(quality)));
    state.counters["triangles"] = NumTriangles;
    if (pass == Pass::Culled)
        state.counters["evaluated"] = evaluated / std::pow(quality + 1.0, 3);
    state.counters["floor_ms"] = floorSeconds * 1e3;
    state.counters["vs_floor"] = perPass / floorSeconds;
}

void Evaluation(benchmark::State& state)
{
    const int quality = static_cast<int>(state.range(0));
    const metaball_scene::SceneSources scene;
    TGLMetaBall ball{};
    ball.InitMetaBall(quality);
    DivisionFloor floor(quality);
    const double floorSeconds = floor.bestSeconds();

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!metaballs::prepareSeparatedField(scene.span(), quality)) {
            state.SkipWithError("the scene's sources are not evaluated separately");
            break;
        }
        for (int X = 0; X <= quality; ++X) metaballs::evaluateSeparatedSlab(X, quality, kSources);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double perPass = elapsed.count() / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cells(quality)));
    state.counters["floor_ms"] = floorSeconds * 1e3;
    state.counters["vs_floor"] = perPass / floorSeconds;
}

void CrossedCells(benchmark::State& state)
{
    const int quality = static_cast<int>(state.range(0));
    const metaball_scene::SceneSources scene;
    TGLMetaBall ball{};
    ball.InitMetaBall(quality);
    metaballs::NullReceiver out;
    SmoothColorOn();
    ball.Draw(scene.span(), out);
    const int triangles = NumTriangles;
    const CrossedCellCount crossed = countCrossedCells(quality);
    ArithmeticFloor arithmetic(crossed.edges + 3L * triangles, 4L * triangles);
    const double arithmeticSeconds = bestSeconds([&] { arithmetic.run(); });

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        NumTriangles = 0;
        metaballs::polygonizeCrossedCells(quality, out);
        benchmark::DoNotOptimize(NumTriangles);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    SmoothColorOff();
    const double perPass = elapsed.count() / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * crossed.cells));
    state.counters["crossed"] = static_cast<double>(crossed.cells);
    state.counters["triangles"] = triangles;
    state.counters["ns_per_cell"] = perPass * 1e9 / static_cast<double>(crossed.cells);
    state.counters["arith_ms"] = arithmeticSeconds * 1e3;
    state.counters["vs_arith"] = perPass / arithmeticSeconds;
}

void SurfacePass(benchmark::State& state)
{
    metaballs::NullReceiver out;
    runPasses(state, out, false);
}

void SurfacePassRecorded(benchmark::State& state)
{
    metaballs::CallRecorder out;
    runPasses(state, out, true);
}

void CulledPass(benchmark::State& state)
{
    metaballs::NullReceiver out;
    runPasses(state, out, false, Pass::Culled);
}

struct UnlitNullReceiver : metaballs::NullReceiver {
    bool readsEveryNormal() const { return false; }
};

void CulledPassUnlit(benchmark::State& state)
{
    UnlitNullReceiver out;
    runPasses(state, out, false, Pass::Culled);
}

void SlabPass(benchmark::State& state)
{
    metaball_mesh::SurfaceRequest request;
    for (const auto& s : metaball_scene::kStartSources) request.sources.push_back({s.position(), s.radius});
    request.quality = static_cast<int>(state.range(0));
    request.form = metaball_mesh::SurfaceForm::AsDrawn;
    request.countOnly = true;
    std::uint64_t triangles = 0;
    for (auto _ : state) {
        triangles = metaball_mesh::sampleSurface(request).triangles;
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}

void DivisionFloorBench(benchmark::State& state)
{
    const int quality = static_cast<int>(state.range(0));
    DivisionFloor floor(quality);
    for (auto _ : state) floor.run();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cells(quality)));
    state.counters["divisions"] = static_cast<double>(quality + 1) * (quality + 1) * (quality + 1) * kSources;
}

// A change of quality, as the scene's digit keys make: the grid was last built with another
// quality, so every position in range is written again (the links are written only the
// first time a cell is in range, which the first build of the run pays for).
void InitMetaBallBench(benchmark::State& state)
{
    const int quality = static_cast<int>(state.range(0));
    const int other = quality == MB_MINQUALITY ? MB_VERYLOWQUALITY : MB_MINQUALITY;
    TGLMetaBall ball{};
    ball.InitMetaBall(MB_MAXQUALITY);
    for (auto _ : state) {
        state.PauseTiming();
        ball.InitMetaBall(other);
        state.ResumeTiming();
        ball.InitMetaBall(quality);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cells(quality)));
}

double minimum(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

void qualities(benchmark::internal::Benchmark* b)
{
    for (int q : {MB_MINQUALITY, MB_VERYLOWQUALITY, MB_LOWQUALITY, MB_BASEQUALITY, MB_MEDIUMQUALITY,
                  MB_HIGHQUALITY, MB_VERYHIGHQUALITY, MB_MAXQUALITY})
        b->Arg(q);
    b->Unit(benchmark::kMicrosecond);
    b->ComputeStatistics("min", minimum);
}

void meshQualities(benchmark::internal::Benchmark* b)
{
    for (const int q : {50, 100, 200, 400, 800, 1024}) b->Arg(q);
    b->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min", minimum);
}

}  // namespace

BENCHMARK(Evaluation)->Apply(qualities);
BENCHMARK(CrossedCells)->Apply(qualities);
BENCHMARK(SurfacePass)->Apply(qualities);
BENCHMARK(SurfacePassRecorded)->Apply(qualities);
BENCHMARK(CulledPass)->Apply(qualities);
BENCHMARK(CulledPassUnlit)->Apply(qualities);
BENCHMARK(SlabPass)->Apply(meshQualities);
BENCHMARK(DivisionFloorBench)->Name("DivisionFloor")->Apply(qualities);
BENCHMARK(InitMetaBallBench)->Name("InitMetaBall")->Apply(qualities);
