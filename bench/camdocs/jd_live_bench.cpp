// Milliseconds per live image of the JD document's DrawLiveImage on a 1280 x 1024 24-bit frame
// with over-exposure marking, the ring-pixel band and both mirror flags. The live polling period
// is 133 ms per camera; one frame should take well under 3 ms on one core.
#include <benchmark/benchmark.h>

#include "pelmora/camdocs/jd/ZeloDoc.h"

namespace {

namespace gdi = platform::gdi;

gdi::BitmapPtr Frame() {
  auto bitmap = std::make_unique<gdi::Bitmap>(gdi::Dib(1280, 1024, 24));
  uint8_t* bits = bitmap->bits();
  for (size_t i = 0; i < bitmap->dib().sizeImage(); ++i) bits[i] = static_cast<uint8_t>(i * 7);
  return bitmap;
}

// A stand-in of the main frame's over-exposure marking: pure red where every channel is 250 or
// more.
void MarkOverExposure(gdi::Bitmap& bitmap, int) {
  gdi::Dib& dib = bitmap.dib();
  const int w = dib.width();
  for (int y = 0; y < dib.height(); ++y) {
    uint8_t* p = dib.scanLine(y);
    for (int x = 0; x < w; ++x, p += 3)
      if (p[0] >= 250 && p[1] >= 250 && p[2] >= 250) {
        p[0] = 0;
        p[1] = 0;
        p[2] = 255;
      }
  }
}

// state.range(0): 1 with the over-exposure marking, 0 without.
void BM_DrawLiveImage(benchmark::State& state) {
  pelmora::CurrentZeloLiveHosts().exposureColour = MarkOverExposure;
  pelmora::CZeloDoc doc;
  doc.m_tableEntry.devType = "jdr6";
  doc.m_liveSetting.Parse("0 0 1280 1024 1 0");
  doc.exposureDisplay = static_cast<int>(state.range(0));
  doc.flipLeftRight = 1;
  doc.flipTopBottom = 1;
  gdi::BitmapPtr frame = Frame();
  for (auto _ : state) {
    doc.DrawLiveImage(frame.get());
    benchmark::DoNotOptimize(doc.LiveBitmap());
  }
  state.SetItemsProcessed(state.iterations());
  pelmora::CurrentZeloLiveHosts() = pelmora::ZeloLiveHosts{};
}
BENCHMARK(BM_DrawLiveImage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
