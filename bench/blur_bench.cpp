// The title-glass blur (both passes) over a 29-row title panel of typical
// widths. Reports pixels per second: one blur as Slow Mode does it, the two in
// a row of Realtime Mode, each pass alone, and one blur that gives up the
// processor after every row as the frame does.
//
// Run with --callgrind-width=W [--callgrind-calls=N] it skips the benchmark
// library and only blurs one W-pixel-wide region N times, so that
// bench/blur_callgrind.sh can count the instructions of the blur alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "glass/Blur.h"

namespace {

constexpr int kTitleRows = 29;

// A title-panel-sized picture with no flat areas, so nothing is cheaper than
// on a real screen copy.
struct Region {
    explicit Region(int width) : width(width), pixels(static_cast<size_t>(width) * kTitleRows), rows(kTitleRows)
    {
        uint32_t seed = 1;
        for (auto& p : pixels) {
            seed = seed * 1664525u + 1013904223u;
            p = seed;
        }
        for (int y = 0; y < kTitleRows; ++y) rows[y] = pixels.data() + static_cast<size_t>(y) * width;
    }
    int width;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t*> rows;
};

void setCounters(benchmark::State& state, int width, int blurs)
{
    state.SetItemsProcessed(state.iterations() * width * kTitleRows * blurs);
    state.counters["ns_per_pixel"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * width * kTitleRows * blurs,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BlurRegion(benchmark::State& state)
{
    Region r(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tarnwell::blurRegion(r.rows.data(), 0, 0, r.width, kTitleRows, nullptr);
        benchmark::ClobberMemory();
    }
    setCounters(state, r.width, 1);
}

// Realtime Mode: two blurs per refresh.
void BM_BlurRegionTwice(benchmark::State& state)
{
    Region r(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tarnwell::blurRegion(r.rows.data(), 0, 0, r.width, kTitleRows, nullptr);
        tarnwell::blurRegion(r.rows.data(), 0, 0, r.width, kTitleRows, nullptr);
        benchmark::ClobberMemory();
    }
    setCounters(state, r.width, 2);
}

void BM_BlurPass1(benchmark::State& state)
{
    Region r(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tarnwell::blurPass1(r.rows.data(), 0, 0, r.width, kTitleRows, nullptr);
        benchmark::ClobberMemory();
    }
    setCounters(state, r.width, 1);
}

void BM_BlurPass2(benchmark::State& state)
{
    Region r(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tarnwell::blurPass2(r.rows.data(), 0, 0, r.width, kTitleRows, nullptr);
        benchmark::ClobberMemory();
    }
    setCounters(state, r.width, 1);
}

// The frame yields the rest of its time slice after every filtered row; the
// nearest native equivalent of that call.
void yieldRow()
{
    std::this_thread::yield();
}

void BM_BlurRegionYielding(benchmark::State& state)
{
    Region r(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tarnwell::blurRegion(r.rows.data(), 0, 0, r.width, kTitleRows, yieldRow);
        benchmark::ClobberMemory();
    }
    setCounters(state, r.width, 1);
}

BENCHMARK(BM_BlurRegion)->Arg(300)->Arg(800)->Arg(1920);
BENCHMARK(BM_BlurRegionTwice)->Arg(300)->Arg(800)->Arg(1920);
BENCHMARK(BM_BlurPass1)->Arg(300)->Arg(800)->Arg(1920);
BENCHMARK(BM_BlurPass2)->Arg(300)->Arg(800)->Arg(1920);
BENCHMARK(BM_BlurRegionYielding)->Arg(300)->Arg(800)->Arg(1920);

const char* optionValue(const char* arg, const char* name)
{
    const size_t n = std::strlen(name);
    return std::strncmp(arg, name, n) == 0 ? arg + n : nullptr;
}

// Only the blur, for an instruction count: nothing of the benchmark library
// runs, and the region is built before the first call.
int blurForCallgrind(int width, int calls)
{
    if (width < tarnwell::kMinBlurWidth || calls < 1) return 2;
    Region r(width);
    for (int i = 0; i < calls; ++i) tarnwell::blurRegion(r.rows.data(), 0, 0, r.width, kTitleRows, nullptr);
    // Keeps the result alive, so the calls cannot be dropped.
    return static_cast<int>(r.pixels[static_cast<size_t>(width) + 5] & 1u);
}

}  // namespace

int main(int argc, char** argv)
{
    int width = 0, calls = 10;
    for (int i = 1; i < argc; ++i) {
        if (const char* v = optionValue(argv[i], "--callgrind-width=")) width = std::atoi(v);
        if (const char* v = optionValue(argv[i], "--callgrind-calls=")) calls = std::atoi(v);
    }
    if (width > 0) return blurForCallgrind(width, calls) == 2 ? 2 : 0;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
