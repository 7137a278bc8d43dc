// Cost of the metaball surface pass with the scene's four sources, against the floor set
// by the pass's own double divisions.
//
// SurfacePass and SurfacePassRecorded run passes as the scene does (vertex colouring on) and
// report, besides the time per pass and cells per second, "floor_ms" (the best of 15 runs of
// the division floor at that quality, measured in the same benchmark) and "vs_floor" (mean
// time per pass over floor_ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <type_traits>
#include <vector>

#include "app/scene_sources.h"
#include "metaballs/LUMO_MetaBalls.h"
#include "metaballs/call_recorder.h"
#include "metaballs/null_receiver.h"

namespace {

constexpr int kSources = 4;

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
    // The fastest of a few runs, in seconds.
    double bestSeconds()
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

    int quality;
    double numerators[kSources] = {0.0225, 0.09, 0.04, 0.04};
    std::vector<double> denominators;
    std::vector<double> quotients;
};

double cells(int quality)
{
    return static_cast<double>(quality) * quality * quality;
}

template <class Receiver>
void runPasses(benchmark::State& state, Receiver& out, bool clearBetween)
{
    const int quality = static_cast<int>(state.range(0));
    const metaball_scene::SceneSources scene;
    TGLMetaBall ball{};
    ball.InitMetaBall(quality);
    SmoothColorOn();               // as the scene draws
    ball.Draw(scene.span(), out);  // warm the grid (and the recorder's storage)
    DivisionFloor floor(quality);
    const double floorSeconds = floor.bestSeconds();

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if constexpr (std::is_same_v<Receiver, metaballs::CallRecorder>) {
            if (clearBetween)
                out.clear();
        }
        ball.Draw(scene.span(), out);
        benchmark::DoNotOptimize(NumTriangles);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    SmoothColorOff();
    const double perPass = elapsed.count() / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * cells(quality)));
    state.counters["triangles"] = NumTriangles;
    state.counters["floor_ms"] = floorSeconds * 1e3;
    state.counters["vs_floor"] = perPass / floorSeconds;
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

void qualities(benchmark::internal::Benchmark* b)
{
    for (int q : {MB_MINQUALITY, MB_VERYLOWQUALITY, MB_LOWQUALITY, MB_BASEQUALITY, MB_MEDIUMQUALITY,
                  MB_HIGHQUALITY, MB_VERYHIGHQUALITY, MB_MAXQUALITY})
        b->Arg(q);
    b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(SurfacePass)->Apply(qualities);
BENCHMARK(SurfacePassRecorded)->Apply(qualities);
BENCHMARK(DivisionFloorBench)->Name("DivisionFloor")->Apply(qualities);
BENCHMARK(InitMetaBallBench)->Name("InitMetaBall")->Apply(qualities);
