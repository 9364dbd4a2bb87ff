// Frames per second of the recorded-file document's output composition on 1280 x 1024 frames.
#include <benchmark/benchmark.h>

#include "pelmora/pkvdfiles/FrameCompose.h"

namespace {

namespace gdi = platform::gdi;

gdi::Dib Frame() {
  gdi::Dib d(1280, 1024, 24);
  for (size_t i = 0; i < d.sizeImage(); ++i) d.bits()[i] = static_cast<uint8_t>(i * 7);
  return d;
}

void BM_FlipBoth(benchmark::State& state) {
  const gdi::Dib src = Frame();
  gdi::Dib dst(1280, 1024, 24);
  for (auto _ : state) benchmark::DoNotOptimize(pelmora::StretchDib24(src, dst, true, true));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlipBoth)->Unit(benchmark::kMillisecond);

void BM_FlipTopBottom(benchmark::State& state) {
  const gdi::Dib src = Frame();
  gdi::Dib dst(1280, 1024, 24);
  for (auto _ : state) benchmark::DoNotOptimize(pelmora::StretchDib24(src, dst, false, true));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlipTopBottom)->Unit(benchmark::kMillisecond);

void BM_ZoomHalf(benchmark::State& state) {
  const gdi::Dib src = Frame();
  gdi::Dib dst(640, 512, 24);
  for (auto _ : state) benchmark::DoNotOptimize(pelmora::StretchDib24(src, dst, false, false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ZoomHalf)->Unit(benchmark::kMillisecond);

void BM_Canvas(benchmark::State& state) {
  const gdi::Dib src = Frame();
  gdi::Dib canvas(1920, 1080, 24);
  for (auto _ : state) benchmark::DoNotOptimize(pelmora::PlaceOnCanvas24(src, canvas, 320, 28, gdi::RGB(128, 128, 128)));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Canvas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
