// One full title-glass blur (both passes) over a 29-row title panel of
// typical widths. Reports pixels per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "glass/Blur.h"

namespace {

constexpr int kTitleRows = 29;

void BM_BlurRegion(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * kTitleRows);
    uint32_t seed = 1;
    for (auto& p : pixels) {
        seed = seed * 1664525u + 1013904223u;
        p = seed;
    }
    std::vector<uint32_t*> rows(kTitleRows);
    for (int y = 0; y < kTitleRows; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * width;

    for (auto _ : state) {
        tarnwell::blurRegion(rows.data(), 0, 0, width, kTitleRows, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width * kTitleRows);
}

BENCHMARK(BM_BlurRegion)->Arg(300)->Arg(800)->Arg(1920);

}  // namespace

BENCHMARK_MAIN();
