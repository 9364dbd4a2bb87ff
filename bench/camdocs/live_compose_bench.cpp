// Composing a live frame of a QV camera as the control bar hands it over (1280 x 1024, 32-bit
// picture, and a 24-bit bitmap): exposure colour through a 256-entry table, both flips, a
// 90-degree turn and the superimposed live time, IRIG item and event lamp. Several cameras
// stream at once on the user-interface thread, so one frame should take well under 3 ms.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cstdint>

#include "common/camctl/LiveData.h"
#include "pelmora/camdocs/v5/LiveCompose.h"

namespace {

namespace gdi = platform::gdi;
using pelmora::CLiveData;
using pelmora::LiveComposeOptions;
using pelmora::LiveComposeParams;
using pelmora::LiveSpiItems;

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

// A false-colour table by luminance, as the exposure settings make one.
void InstallExposureTable() {
  static std::array<std::array<uint8_t, 3>, 256> table;
  for (int i = 0; i < 256; ++i)
    table[i] = {uint8_t(i < 128 ? 255 - 2 * i : 0), uint8_t(i < 128 ? 2 * i : 255 - 2 * (i - 128)),
                uint8_t(i < 128 ? 0 : 2 * (i - 128))};
  pelmora::CurrentLiveExposureHooks().exposureColour = [](uint8_t* bits, int32_t w, int32_t h,
                                                          size_t stride) {
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* p = bits + stride * static_cast<size_t>(y);
      for (int32_t x = 0; x < w; ++x, p += 3) {
        const auto& c = table[(p[0] + 2 * p[1] + p[2]) >> 2];
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
      }
    }
  };
}

CLiveData LiveText() {
  CLiveData live;
  live.text = "0,1,250,00:00:01.250,1280,1024,0,0,65536,65536,640,512,x,VIEW,0,IRIG 123:04:05:06,"
              "D16,D17,D18,E19,0";
  return live;
}

LiveComposeParams Params() {
  LiveComposeParams p;
  p.angle = 90;
  p.flipVertical = true;
  p.flipHorizontal = true;
  p.falseColour = true;
  return p;
}

LiveComposeOptions Options() {
  LiveComposeOptions o;
  o.liveTimeDisplay = true;
  o.irigLockEvent2 = true;
  o.eventMarkDisplay = true;
  return o;
}

void BM_ComposeBarPicture(benchmark::State& state) {
  InstallExposureTable();
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) picture.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
  const CLiveData live = LiveText();
  LiveSpiItems items;
  for (auto _ : state) {
    gdi::BitmapPtr out = pelmora::ComposeLiveBitmap(picture, live, Params(), Options(), items);
    if (!out) state.SkipWithError("composition failed");
    benchmark::DoNotOptimize(out->bits());
  }
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                                              benchmark::Counter::kIsRate);
}

void BM_ComposeBitmap24(benchmark::State& state) {
  InstallExposureTable();
  gdi::Dib dib(kWidth, kHeight, 24);
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = dib.scanLine(y);
    for (int x = 0; x < 3 * kWidth; ++x) row[x] = static_cast<uint8_t>(x + y);
  }
  const gdi::Bitmap source(std::move(dib));
  const CLiveData live = LiveText();
  LiveSpiItems items;
  for (auto _ : state) {
    gdi::BitmapPtr out = pelmora::ComposeLiveBitmap(&source, live, Params(), Options(), items);
    if (!out) state.SkipWithError("composition failed");
    benchmark::DoNotOptimize(out->bits());
  }
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                                              benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ComposeBarPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeBitmap24)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // fonts need the application object
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
