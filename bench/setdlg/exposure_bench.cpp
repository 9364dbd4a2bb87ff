// The exposure colour and over-exposure views of a 1024 x 1024 frame, converted in place: a
// 24-bit bitmap as the documents render it and a 32-bit picture as the live images arrive.
// Every shown frame of every open document passes through one of them, so a frame should take
// well under 3 ms on one core, with nothing allocated per frame.

#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdint>

#include "pelmora/setdlg/ExposureColorParam.h"

namespace {

namespace gdi = platform::gdi;

constexpr int kSide = 1024;

gdi::Bitmap& Frame24() {
  static gdi::Bitmap frame(gdi::Dib(kSide, kSide, 24));
  static bool filled = false;
  if (!filled) {
    uint8_t* bits = frame.bits();
    for (size_t i = 0; i < frame.dib().sizeImage(); ++i) bits[i] = static_cast<uint8_t>(i * 7 + (i >> 10));
    filled = true;
  }
  return frame;
}

const pelmora::CExposureColorParam& Param() {
  static pelmora::CExposureColorParam param;
  static const bool built = param.BuildColorTable();
  (void)built;
  return param;
}

void BM_ExposureColour24(benchmark::State& state) {
  gdi::Bitmap& frame = Frame24();
  const auto& param = Param();
  for (auto _ : state) {
    param.ConvertExposureColor_Fast(frame);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.dib().sizeImage()));
}
BENCHMARK(BM_ExposureColour24)->Unit(benchmark::kMillisecond);

void BM_OverExposure24(benchmark::State& state) {
  gdi::Bitmap& frame = Frame24();
  const auto& param = Param();
  for (auto _ : state) {
    param.ConvertOverExposure_Fast(frame);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.dib().sizeImage()));
}
BENCHMARK(BM_OverExposure24)->Unit(benchmark::kMillisecond);

void BM_ExposureColourPicture32(benchmark::State& state) {
  QImage picture(kSide, kSide, QImage::Format_RGB32);
  picture.fill(qRgb(120, 90, 200));
  const auto& param = Param();
  for (auto _ : state) {
    param.ConvertExposureColor_Fast(picture);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ExposureColourPicture32)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
