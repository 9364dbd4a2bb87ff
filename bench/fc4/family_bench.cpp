// Develops frames of a recording of each family through each of its converters and reports
// frames per second: QV (12-bit) and WK (with optical-black columns) on the processor and
// through Develix, raw, F2 ("qva0"), the pen camera, Vi ("vi  ") on the processor, JD on the
// conversion board, all at 1024 x 1024 (the pen camera shows 240 rows, stretched); version 4
// through Develix at 360 x 412, the largest frame of its library device type.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/tests/JdFixture.h"
#include "jd_pkvd_fc/fc/testing/QvWkFixture.h"
#include "jd_pkvd_fc/fc/testing/RawFixture.h"
#include "jd_pkvd_fc/fc/testing/V4Fixture.h"
#include "jd_pkvd_fc/fc/testing/ViFixture.h"

using namespace jd_pkvd_fc;
using namespace jd_pkvd_fc::testing;

namespace {

constexpr int kSize = 1024;

const std::vector<std::array<uint16_t, 3>> kLevels = {
    {400, 400, 400}, {700, 300, 248}, {248, 648, 300}, {200, 300, 700}};

// One converter with its stored frame, ready to develop.
struct Subject {
  std::shared_ptr<void> keep;  // the recording and its file
  std::unique_ptr<BaseFc> fc;
  std::span<const uint8_t> frame;
  size_t outputBytes = 0;
};

Subject QvWk(bool wk, int cls) {
  QvWkOptions o;
  o.wk = wk;
  o.deviceType = wk ? "wk1 " : "qv2 ";
  o.width = wk ? kSize + 32 : kSize;
  o.obColumns = wk ? 32 : 0;
  o.height = kSize;
  o.bits = wk ? 10 : 12;
  auto probe = std::make_shared<QvWkRecording>(o);
  o.frames = {probe->Mosaic(kLevels)};
  auto rec = std::make_shared<QvWkRecording>(o);
  auto file = std::make_shared<FcRecording>(rec->path);
  Subject s;
  s.fc = file->CreateConverter(cls);
  s.frame = file->ReadFrame(0, 0);
  s.keep = std::make_shared<std::pair<decltype(rec), decltype(file)>>(rec, file);
  s.outputBytes = size_t(o.width) * o.height * 3;
  return s;
}

Subject Raw(int cls) {
  RawOptions o;
  o.width = o.height = kSize;
  auto rec = std::make_shared<RawRecording>(o);
  auto file = std::make_shared<FcRawRecording>(rec->path);
  Subject s;
  s.fc = file->CreateConverter(cls);
  s.frame = file->ReadFrame(1);
  s.keep = std::make_shared<std::pair<decltype(rec), decltype(file)>>(rec, file);
  s.outputBytes = size_t(kSize) * kSize * 3;
  return s;
}

Subject Jd(const char* type, uint32_t layout, bool f2Coding, int height, int cls) {
  JdFixtureOptions o;
  o.deviceType = type;
  o.layout = layout;
  o.f2Coding = f2Coding;
  o.withFpn = !f2Coding;
  o.width = kSize;
  o.height = height;
  o.sensorWidth = kSize + 8;
  o.sensorHeight = height + 4;
  auto probe = std::make_shared<JdRecording>(o);
  o.frames = {probe->Mosaic(kLevels)};
  auto rec = std::make_shared<JdRecording>(o);
  auto file = std::make_shared<FcRecording>(rec->path);
  Subject s;
  s.fc = file->CreateConverter(cls);
  s.frame = file->ReadFrame(0, 0);
  s.keep = std::make_shared<std::pair<decltype(rec), decltype(file)>>(rec, file);
  s.outputBytes = size_t(kSize) * BaseFc::StretchedRows(height) * 3 + size_t(kSize) * height * 3;
  return s;
}

Subject Vi(int cls) {
  ViOptions o;
  o.width = o.height = kSize;
  auto rec = std::make_shared<ViRecording>(o);
  auto file = std::make_shared<FcRecording>(rec->path);
  Subject s;
  s.fc = file->CreateConverter(cls);
  s.frame = file->ReadFrame(0, 0);
  s.keep = std::make_shared<std::pair<decltype(rec), decltype(file)>>(rec, file);
  s.outputBytes = size_t(kSize) * (2 * kSize) * 3;
  return s;
}

Subject V4(int cls) {
  V4Options o;
  o.width = 360;
  o.height = 412;
  V4Recording probe(o);
  o.frames = {probe.Mosaic(kLevels)};
  auto rec = std::make_shared<V4Recording>(o);
  auto file = std::make_shared<FcRecording>(rec->path);
  Subject s;
  s.fc = file->CreateConverter(cls);
  s.frame = file->ReadFrame(0, 0);
  s.keep = std::make_shared<std::pair<decltype(rec), decltype(file)>>(rec, file);
  s.outputBytes = size_t(o.width) * o.height * 3;
  return s;
}

void Develop(benchmark::State& state, std::function<Subject()> make) {
  TempDir registryDir;
  UseRegistry(registryDir.Path(), TVX_BIN_DIR);
  Subject s;
  try {
    s = make();
  } catch (const ulvo::ulvoException& e) {
    state.SkipWithError(e.message.c_str());
    return;
  }
  std::vector<uint8_t> bits(s.outputBytes);
  for (auto _ : state) {
    s.fc->SetCurrentFrame(0, 0);
    s.fc->SetImage(s.frame);
    s.fc->conv(bits.data());
    benchmark::DoNotOptimize(bits.data());
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(Develop, QvFc, [] { return QvWk(false, 1); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Develop, QvSDCFc, [] { return QvWk(false, 2); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Develop, WkFc, [] { return QvWk(true, 1); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Develop, WkSDCFc, [] { return QvWk(true, 2); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Develop, RawFc, [] { return Raw(1); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Develop, RawSDCFc, [] { return Raw(2); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Develop, F2Fc, [] { return Jd("qva0", 0x20000, true, kSize, 1); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Develop, F2SDCFc, [] { return Jd("qva0", 0x20000, true, kSize, 2); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Develop, JdPenFc, [] { return Jd("jdp5", 0x10000, false, kSize, 1); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Develop, ViFc, [] { return Vi(1); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Develop, JdPCBFc, [] { return Jd("jdr5", 0x10000, false, kSize, 3); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Develop, V4SDCFc, [] { return V4(2); })->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
