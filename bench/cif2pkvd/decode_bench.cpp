// Fields per second of the vi-family colour decoder on the largest field (576 x 240): the
// preview must stay well under 100 ms a frame, and at least 30 fields a second on one core.

#include <benchmark/benchmark.h>

#include "cif2pkvd/cartridge/reader/SceneReader.h"
#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"
#include "cif2pkvd/decode/ViConv.h"

namespace {

using namespace cif2pkvd;
namespace fx = cif2pkvd::testing;

fx::ViSpec largest() {
  fx::ViSpec spec;
  spec.x1 = 144;  // 576 samples
  spec.y1 = 240;
  spec.refRowBytes = 576;
  spec.first = spec.rangeA = 0;
  spec.last = spec.rangeB = 3;
  spec.fill = [](int32_t frame, size_t j) { return uint8_t((j * 7 + size_t(frame) * 13) ^ (j >> 9)); };
  return spec;
}

void DecodeColourField(benchmark::State& state) {
  fx::TempFolder folder("cif2pkvd-bench");
  const std::string image = fx::WriteCartridge(folder.path(), {{"vi  ", fx::ViScene(largest())}});
  DataMagazine dm(folder / "iver.dat", image);
  dm.Open();
  dm.LoadScene(0);
  auto& scene = dynamic_cast<ViObject&>(*dm.GetScene(0));
  dm.ReadReferenceImage(0, scene);
  dm.ReadViFrame(0, 1, scene);
  ViConv conv(scene, true);
  conv.Initialise();
  if (state.range(0)) conv.SetWhiteBalanceMode(7);
  const Block field = *scene.CurrentFrame();
  for (auto _ : state) benchmark::DoNotOptimize(conv.Decode(field, true, true));
  state.SetItemsProcessed(state.iterations());
  state.counters["fields/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DecodeColourField)->Arg(0)->Arg(1)->ArgName("automatic")->Unit(benchmark::kMillisecond);

void PreviewFrame(benchmark::State& state) {
  fx::TempFolder folder("cif2pkvd-bench");
  const std::string image = fx::WriteCartridge(folder.path(), {{"vi  ", fx::ViScene(largest())}});
  SceneReader reader;
  reader.Load(&image);
  reader.SelectScene(0);
  int32_t n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(reader.GetFrame(0, n++ % 4));
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PreviewFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
