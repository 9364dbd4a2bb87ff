// Develix's developments beside their anchors, in one process on one thread, alternating: each
// round develops a 1024 x 1024 12-bit mosaic into a 24-bit DIB a few times with each of them in
// turn (the order turning from round to round), and the benchmark reports the median frames per
// second of each and the median of the rounds' ratios. The anchors: a plain bilinear
// development through a table written here (scalar, compiled -O3 for the machine), and, where
// the build found OpenCV, its bilinear and edge-aware demosaics of the 16-bit mosaic through the
// same table. Each Develix interpolation type is one benchmark (its iterations are the rounds).
// The counters: "<name> frames/s" and "x <anchor>" (Develix's frames per second over the
// anchor's, median of the rounds); the instruction set of the vector kernels comes first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <hwy/targets.h>

#include "bench/develix/PlainDevelopment.h"
#include "bench/develix/Scene.h"
#include "develix/Develix.h"

#if defined(DEVELIX_BENCH_OPENCV)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using bench::kSize;
constexpr int kFramesPerTurn = 4;

const std::vector<uint16_t>& scene() {
    static const std::vector<uint16_t> raw = bench::scene();
    return raw;
}

// The anchors' table: a gamma curve of the 12-bit levels into 8 bits, as a development's tone
// table is.
const std::vector<uint8_t>& table() {
    static const std::vector<uint8_t> t = [] {
        std::vector<uint8_t> v(4096);
        for (int i = 0; i < 4096; ++i) v[i] = static_cast<uint8_t>(std::lround(1 + 253 * std::pow(i / 4095.0, 0.45)));
        return v;
    }();
    return t;
}

std::size_t dibBytes() { return static_cast<std::size_t>((3 * kSize + 3) & ~3) * kSize; }

struct Developix {
    int32_t ctx = 0, h = 0;
    std::vector<uint8_t> header = std::vector<uint8_t>(40, 0);
    explicit Developix(int interpolation) {
        static const int kCallerData = 1;
        ctx = sdc_init(4, &kCallerData, nullptr);
        h = sdp_open(ctx, 7);
        sdp_set_fsize(h, kSize, kSize);
        sdp_set_brect(h, 0, 0, kSize, kSize);
        sdp_set_depth(h, 12);
        sdp_set_interpolate_type(h, interpolation);
        const int32_t size = 40, side = kSize;
        std::memcpy(header.data(), &size, 4);
        std::memcpy(header.data() + 4, &side, 4);
        std::memcpy(header.data() + 8, &side, 4);
    }
    ~Developix() { sdc_term(ctx); }
};

struct Contender {
    std::string name;
    std::function<bool()> develop;  // one frame; false: it failed
    std::vector<double> framesPerSecond;
};

#if defined(DEVELIX_BENCH_OPENCV)
// OpenCV's demosaic of the 16-bit mosaic (R at the top left), then the table into DIB rows.
bool developOpenCv(int code, cv::Mat& bgr, uint8_t* dib) {
    const cv::Mat raw(kSize, kSize, CV_16UC1, const_cast<uint16_t*>(scene().data()));
    cv::demosaicing(raw, bgr, code);
    const uint8_t* lut = table().data();
    const std::size_t stride = (3 * static_cast<std::size_t>(kSize) + 3) & ~std::size_t{3};
    for (int y = 0; y < kSize; ++y) {
        const uint16_t* s = bgr.ptr<uint16_t>(y);
        uint8_t* d = dib + static_cast<std::size_t>(kSize - 1 - y) * stride;
        for (int i = 0; i < 3 * kSize; ++i) d[i] = lut[std::min<int>(s[i], 4095)];
    }
    return true;
}
#endif

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

void Compare(benchmark::State& state, int interpolation) {
    ::setenv("TORMAVEX_THREADS", "1", 1);
#if defined(DEVELIX_BENCH_OPENCV)
    cv::setNumThreads(1);
    cv::Mat bgr;
#endif
    Developix dx(interpolation);
    std::vector<uint8_t> dib(dibBytes());
    const uint16_t* raw = scene().data();
    std::vector<Contender> all;
    all.push_back({"Develix", [&] { return sdp_sd2dib(dx.h, raw, dx.header.data(), dib.data()) == 0; }, {}});
    all.push_back({"plain", [&] { bench::developPlain(raw, kSize, kSize, table().data(), dib.data()); return true; }, {}});
#if defined(DEVELIX_BENCH_OPENCV)
    all.push_back({"OpenCV bilinear", [&] { return developOpenCv(cv::COLOR_BayerBG2BGR, bgr, dib.data()); }, {}});
    all.push_back({"OpenCV edge-aware", [&] { return developOpenCv(cv::COLOR_BayerBG2BGR_EA, bgr, dib.data()); }, {}});
#endif
    for (Contender& c : all) c.develop();  // tables, buffers and caches warmed once
    std::vector<std::vector<double>> ratios(all.size());
    int round = 0;
    for (auto _ : state) {
        std::vector<double> fps(all.size());
        for (std::size_t k = 0; k < all.size(); ++k) {
            const std::size_t i = (k + static_cast<std::size_t>(round)) % all.size();
            const auto start = std::chrono::steady_clock::now();
            for (int f = 0; f < kFramesPerTurn; ++f)
                if (!all[i].develop()) state.SkipWithError((all[i].name + " failed").c_str());
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            fps[i] = kFramesPerTurn / seconds;
            all[i].framesPerSecond.push_back(fps[i]);
            benchmark::DoNotOptimize(dib.data());
        }
        for (std::size_t i = 1; i < all.size(); ++i) ratios[i].push_back(fps[0] / fps[i]);
        ++round;
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        state.counters[all[i].name + " frames/s"] = median(all[i].framesPerSecond);
        if (i > 0) state.counters["x " + all[i].name] = median(ratios[i]);
    }
    state.SetLabel(std::string("vector kernels: ") + hwy::TargetName(hwy::SupportedAndGeneratedTargets().front()));
}

void BM_DefaultAgainstAnchors(benchmark::State& s) { Compare(s, 0); }
void BM_Type1AgainstAnchors(benchmark::State& s) { Compare(s, 1); }
void BM_Type2AgainstAnchors(benchmark::State& s) { Compare(s, 2); }

BENCHMARK(BM_DefaultAgainstAnchors)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Type1AgainstAnchors)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Type2AgainstAnchors)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
