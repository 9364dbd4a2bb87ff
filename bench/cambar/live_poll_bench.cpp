// Microseconds per tick of CZeloBar::PollLiveImages over 16 WK cameras, each with a new
// 1024 x 1024 24-bit live image, and the same images turned into pictures and bitmaps alone.
// The tick's own cost is the difference; it should stay under 1 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstring>
#include <memory>
#include <vector>

#include "common/camctl/LiveData.h"
#include "pelmora/cambar/LivePicture.h"
#include "pelmora/cambar/tests/CamBarFakes.h"

namespace {

using namespace pelmora;

constexpr int kCameras = 16;
constexpr int kSide = 1024;

std::vector<uint8_t> LiveDib() {
  const int32_t header = 40, width = kSide, height = kSide;
  const int16_t planes = 1, bits = 24;
  std::vector<uint8_t> dib(40 + static_cast<size_t>(kSide) * kSide * 3);
  std::memcpy(dib.data(), &header, 4);
  std::memcpy(dib.data() + 4, &width, 4);
  std::memcpy(dib.data() + 8, &height, 4);
  std::memcpy(dib.data() + 12, &planes, 2);
  std::memcpy(dib.data() + 14, &bits, 2);
  for (size_t i = 40; i < dib.size(); ++i) dib[i] = static_cast<uint8_t>(i * 13);
  return dib;
}

// A WK controller whose every node always has a new live image.
class BenchLiveCtl : public cambar_test::FakeServerCtl {
 public:
  BenchLiveCtl() : FakeServerCtl(true), dib(LiveDib()) {
    for (int16_t n = 1; n <= kCameras; ++n) connected.insert(n);
    live.text = "1,1,1";
    live.image = dib.data();
  }
  CLiveData* GetLiveData(int16_t, bool& ok) override {
    ok = true;
    return &live;
  }
  void ReleaseLiveData(int16_t, CLiveData*) override {}
  std::vector<uint8_t> dib;
  CLiveData live;
};

struct PollBench {
  PollBench() {
    ZeloBarHosts hosts;
    hosts.options = [] { return ZeloBarOptions{}; };
    ZeloBarControllers c;
    c.v6 = [] { return std::unique_ptr<CDraloCtl>(std::make_unique<BenchLiveCtl>()); };
    bar = std::make_unique<CZeloBar>(std::move(hosts), std::move(c));
    bar->Create();
    for (int n = 1; n <= kCameras; ++n) {
      docs.push_back(std::make_unique<cambar_test::FakeBarDoc>(cambar::kDocTypeWk, static_cast<uint16_t>(n), "wk3"));
      docs.back()->m_tableEntry.cid = std::to_string(n);
      bar->RegisterCameraDoc(docs.back().get());
    }
  }
  ~PollBench() { bar.reset(); }
  std::vector<std::unique_ptr<cambar_test::FakeBarDoc>> docs;
  std::unique_ptr<CZeloBar> bar;
};

void BM_PollTick(benchmark::State& state) {
  PollBench bench;
  for (auto _ : state) bench.bar->PollLiveImages(nullptr);
  state.counters["cameras"] = kCameras;
}

void BM_PictureCopiesOnly(benchmark::State& state) {
  const std::vector<uint8_t> dib = LiveDib();
  for (auto _ : state)
    for (int i = 0; i < kCameras; ++i) {
      const QImage picture = cambar::LivePictureFromDib(dib.data());
      platform::gdi::BitmapPtr bitmap = cambar::BitmapFromPicture(picture);
      benchmark::DoNotOptimize(bitmap->bits());
    }
}

BENCHMARK(BM_PollTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PictureCopiesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // the bar is a widget
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
