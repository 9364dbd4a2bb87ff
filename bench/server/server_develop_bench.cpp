// Developing 1024 x 1024 JD frames: through the server object's dispatch interface
// (SetCurrentFrame, then Pkvd2BmBits into the caller's memory) and with the converter called
// directly (frame read, SetImage, conv). The difference is what the server layer costs.

#include <benchmark/benchmark.h>

#include <vector>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/tests/JdFixture.h"
#include "platform/com/dispatch_driver.h"

namespace {

using namespace jd_pkvd_fc;
using platform::com::Variant;

constexpr int kSide = 1024;

const testing::JdRecording& Recording() {
  static const testing::JdRecording recording = [] {
    testing::JdFixtureOptions o;
    o.width = o.height = kSide;
    o.sensorWidth = kSide + 8;
    o.sensorHeight = kSide + 4;
    testing::JdRecording probe(o);
    o.frames = {probe.Mosaic({{600, 300, 200}, {200, 600, 300}}), probe.Mosaic({{300, 200, 600}})};
    return testing::JdRecording(o);
  }();
  return recording;
}

void BM_ServerPkvd2BmBits(benchmark::State& state) {
  auto server = platform::com::makeObject<CJdPkvdFc>();
  platform::com::DispatchDriver d(server);
  d.call(DISPID_JdPkvdFc_Open, {Variant(Recording().path)});
  std::vector<uint8_t> bits(3 * size_t(kSide) * kSide);
  int32_t frame = 0;
  for (auto _ : state) {
    d.call(DISPID_JdPkvdFc_SetCurrentFrame, {Variant(0), Variant(frame)});
    d.call(DISPID_JdPkvdFc_Pkvd2BmBits, {Variant::byRef(bits.data()), Variant(static_cast<int32_t>(bits.size()))});
    benchmark::DoNotOptimize(bits.data());
    frame ^= 1;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ConverterDirect(benchmark::State& state) {
  FcRecording file(Recording().path);
  std::unique_ptr<BaseFc> fc = file.CreateConverter(1);
  std::vector<uint8_t> bits(3 * size_t(kSide) * kSide);
  int32_t frame = 0;
  for (auto _ : state) {
    fc->SetImage(file.ReadFrame(0, frame));
    fc->conv(bits.data());
    benchmark::DoNotOptimize(bits.data());
    frame ^= 1;
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_ServerPkvd2BmBits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConverterDirect)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
