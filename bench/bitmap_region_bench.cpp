// BMP decoding, the 32-bit working copy and BitmapToRegion's run scan, on pictures of the kind
// image buttons use, on large, busy ones and on checkerboards, where every other pixel is a run.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "framework/window/LumoraBitmap.h"
#include "framework/window/LumoraRegion.h"
#include "platform/image/bmp_reader.h"
#include "platform/image/dib_to_bgrx.h"
#include "tests/support/bmp_builder.h"

namespace {

constexpr std::uint32_t kMagentaKey = 16711935;

// A side × side 24-bit picture whose rows hold runs of about `runLength` pixels, alternating
// with key-coloured gaps.
std::vector<std::uint8_t> busyPicture(std::int32_t side, int runLength)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(1, 2 * runLength - 1);
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t(side) * std::size_t(side));
    for (std::int32_t y = 0; y < side; ++y) {
        bool opaque = (y % 2) == 0;
        for (std::int32_t x = 0; x < side;) {
            const int n = std::min<int>(length(random), side - x);
            pixels.insert(pixels.end(), std::size_t(n), opaque ? 0x4080C0u : 0xFF00FFu);
            x += n;
            opaque = !opaque;
        }
    }
    return bitmap_tests::buildRgb24(side, side, pixels);
}

// A side × side 24-bit checkerboard of single pixels: side² / 2 runs, none of them coalescing.
std::vector<std::uint8_t> checkerboard(std::int32_t side)
{
    std::vector<std::uint32_t> pixels(std::size_t(side) * std::size_t(side));
    for (std::int32_t y = 0; y < side; ++y)
        for (std::int32_t x = 0; x < side; ++x)
            pixels[std::size_t(y) * std::size_t(side) + std::size_t(x)] =
                (x + y) % 2 == 0 ? 0x4080C0u : 0xFF00FFu;
    return bitmap_tests::buildRgb24(side, side, pixels);
}

void BM_ReadBmp24(benchmark::State& state)
{
    const std::vector<std::uint8_t> file = busyPicture(std::int32_t(state.range(0)), 8);
    for (auto _ : state) {
        platform::Dib dib;
        benchmark::DoNotOptimize(platform::readBmp(file.data(), file.size(), dib) == platform::BmpStatus::Ok);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(file.size()));
}
BENCHMARK(BM_ReadBmp24)->Arg(64)->Arg(1024);

void BM_WorkingCopy(benchmark::State& state)
{
    const std::vector<std::uint8_t> file = busyPicture(std::int32_t(state.range(0)), 8);
    platform::Dib dib;
    platform::readBmp(file.data(), file.size(), dib);
    for (auto _ : state) benchmark::DoNotOptimize(platform::dibToBgrx(dib));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0) * state.range(0));
}
BENCHMARK(BM_WorkingCopy)->Arg(64)->Arg(1024);

void regionScan(benchmark::State& state, const std::vector<std::uint8_t>& file)
{
    HPALETTE palette = 0;
    const HBITMAP bitmap = lumora::loadBmpFromMemory(file.data(), file.size(), palette);
    std::size_t rectangles = 0;
    for (auto _ : state) {
        const HRGN region = lumora::regionFromBitmap(bitmap, kMagentaKey, 1);
        state.PauseTiming();
        rectangles = lumora::regionRectangles(region).size();
        DeleteObject(region);
        state.ResumeTiming();
    }
    state.counters["rectangles"] = double(rectangles);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0) * state.range(0));
    DeleteObject(bitmap);
    DeleteObject(palette);
}

// Arguments: picture side, mean run length. The rectangle count is reported per picture.
void BM_RegionScan(benchmark::State& state)
{
    regionScan(state, busyPicture(std::int32_t(state.range(0)), int(state.range(1))));
}
BENCHMARK(BM_RegionScan)
    ->Args({64, 16})
    ->Args({256, 8})
    ->Args({1024, 8})
    ->Args({2048, 4})
    ->Unit(benchmark::kMillisecond);

// Argument: picture side.
void BM_RegionScanCheckerboard(benchmark::State& state)
{
    regionScan(state, checkerboard(std::int32_t(state.range(0))));
}
BENCHMARK(BM_RegionScanCheckerboard)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
