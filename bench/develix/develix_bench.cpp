// Develops a 1024 x 1024 12-bit mosaic with sdp_sd2dib for each interpolation type (and the two
// binnings) and reports megapixels and frames per second. The argument of each benchmark is
// the number of threads the development may use (TORMAVEX_THREADS): 1, 2 and 4.
// Times are wall-clock; the CPU column is the CPU time of the whole process (every thread), so
// that its rise over the one-thread figure shows the work the threads add.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/develix/Scene.h"
#include "develix/Develix.h"

namespace {

using bench::kSize;
using bench::scene;

struct Developer {
    int32_t ctx = 0, h = 0;
    std::vector<uint8_t> header = std::vector<uint8_t>(40, 0);
    std::vector<uint8_t> bits;
    Developer(int interpolation, int binning) {
        static const int kCallerData = 1;
        ctx = sdc_init(4, &kCallerData, nullptr);
        h = sdp_open(ctx, 7);
        sdp_set_fsize(h, kSize, kSize);
        sdp_set_brect(h, 0, 0, kSize, kSize);
        sdp_set_depth(h, 12);
        sdp_set_interpolate_type(h, interpolation);
        sdp_set_binning_type(h, binning);
        const int32_t side = binning ? kSize / 2 : kSize;
        const int32_t size = 40;
        std::memcpy(header.data(), &size, 4);
        std::memcpy(header.data() + 4, &side, 4);
        std::memcpy(header.data() + 8, &side, 4);
        bits.resize(static_cast<std::size_t>((3 * side + 3) & ~3) * side);
    }
    ~Developer() { sdc_term(ctx); }
};

void develop(benchmark::State& state, int interpolation, int binning) {
    ::setenv("TORMAVEX_THREADS", std::to_string(state.range(0)).c_str(), 1);
    const std::vector<uint16_t> raw = scene();
    Developer d(interpolation, binning);
    for (auto _ : state) {
        const int32_t rc = sdp_sd2dib(d.h, raw.data(), d.header.data(), d.bits.data());
        if (rc != 0) {
            state.SkipWithError("sdp_sd2dib failed");
            break;
        }
        benchmark::DoNotOptimize(d.bits.data());
        benchmark::ClobberMemory();
    }
    state.counters["MP/s"] = benchmark::Counter(kSize * kSize / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["frames/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DefaultInterpolation(benchmark::State& s) { develop(s, 0, 0); }
void BM_InterpolationType1(benchmark::State& s) { develop(s, 1, 0); }
void BM_InterpolationType2(benchmark::State& s) { develop(s, 2, 0); }
void BM_Binning1(benchmark::State& s) { develop(s, 0, 1); }
void BM_Binning2(benchmark::State& s) { develop(s, 0, 2); }

BENCHMARK(BM_DefaultInterpolation)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_InterpolationType1)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_InterpolationType2)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Binning1)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Binning2)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
