// Develops frames of a 1024 x 1024 JD recording (fixed-pattern and defect sections included)
// through the processor converter (class 1) and through Develix (class 2), upright and turned
// by 90 degrees; reports frames per second and megapixels per second.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/tests/JdFixture.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

void Develop(benchmark::State& state) {
  const int conversionClass = static_cast<int>(state.range(0));
  const int angle = static_cast<int>(state.range(1));
  TempDir registryDir;
  UseRegistry(registryDir.Path(), TVX_BIN_DIR);
  JdFixtureOptions o;
  o.width = 1024;
  o.height = 1024;
  o.sensorWidth = 1032;
  o.sensorHeight = 1028;
  JdRecording rec(o);
  std::unique_ptr<BaseFc> conv;
  try {
    conv = rec.CreateConverter(conversionClass);
  } catch (const ulvo::ulvoException& e) {
    state.SkipWithError(e.message.c_str());
    return;
  }
  conv->SetRotate(angle);
  std::vector<std::array<uint16_t, 3>> bars;
  for (int i = 0; i < 8; ++i)
    bars.push_back({uint16_t(100 + 100 * i), uint16_t(800 - 90 * i), uint16_t(300 + 40 * i)});
  const std::vector<uint8_t> frame = rec.PackFrame(rec.Mosaic(bars));
  std::vector<uint8_t> bits(size_t(o.width) * o.height * 3);
  for (auto _ : state) {
    conv->SetImage(frame);
    conv->conv(bits.data());
    benchmark::DoNotOptimize(bits.data());
  }
  const double pixels = double(o.width) * o.height;
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["MP/s"] =
      benchmark::Counter(double(state.iterations()) * pixels / 1e6, benchmark::Counter::kIsRate);
}

BENCHMARK(Develop)
    ->ArgNames({"class", "angle"})
    ->Args({1, 0})
    ->Args({1, 90})
    ->Args({2, 0})
    ->Args({2, 90})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
