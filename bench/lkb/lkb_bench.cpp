// Frames per second of the post-processing every developed frame goes through in a video
// window: mirror, a quarter turn, cut-out and half scale of one 1-Mpixel 24-bit frame.
//
//   build/bench/lkb_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <cstdint>

#include "lkb/core/FramePostProcess.h"

namespace {

constexpr int kWidth = 1280, kHeight = 800;  // 1 024 000 pixels

lkb::Rgb24Frame source() {
  lkb::Rgb24Frame f(kWidth, kHeight);
  for (size_t i = 0; i < f.data.size(); ++i) f.data[i] = static_cast<uint8_t>(i * 7);
  return f;
}

void BM_PostProcess(benchmark::State& state) {
  const lkb::Rgb24Frame src = source();
  lkb::PostProcess p;
  p.mirror = true;
  p.angle = 90;
  p.cutOut = true;
  p.cutRect = {100, 50, 740, 1070};  // 640 x 1020 of the 800 x 1280 turned frame
  p.scale = 0.5;
  for (auto _ : state) {
    lkb::Rgb24Frame frame = src;
    lkb::postProcess(frame, p);
    benchmark::DoNotOptimize(frame.data.data());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostProcess)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
