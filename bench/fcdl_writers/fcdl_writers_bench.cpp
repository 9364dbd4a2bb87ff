// Frames per second of each output writer of a download conversion at 1024 × 1024 (1 MP):
// the three AVI writers (uncompressed, grey, motion JPEG coded by the suite), the five TIFF
// forms, colour and grey BMP and JPEG, written into a temporary folder that is emptied as it
// fills. Beside them libjpeg on its own codes the same frame with the motion-JPEG writer's
// settings (floating-point DCT, quality 75, blue-green-red rows), the rate the motion-JPEG
// writer is measured against (one core each).
//
//   build/bench/fcdl_writers_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "fcdl/FcDst.h"
#include "fcdl/FcDstAvi.h"

namespace {

constexpr int32_t kWidth = 1024, kHeight = 1024;
constexpr size_t kFrameBytes = size_t{kWidth} * kHeight * 3;
constexpr int32_t kAviQuality = 7500;   // the writers' scale; the coders get 75
constexpr int kFramesPerOutput = 40;    // files are restarted so the disk use stays small

// A camera-like frame: gradients with a little noise, packed rows.
const std::vector<uint8_t>& Frame() {
  static const std::vector<uint8_t> frame = [] {
    std::vector<uint8_t> f(kFrameBytes * 2);  // room for the 48-bit form's samples
    uint32_t seed = 12345;
    for (size_t i = 0; i < f.size(); i += 3) {
      seed = seed * 1103515245u + 12345u;
      const size_t pixel = (i / 3) % (size_t{kWidth} * kHeight);
      const int x = static_cast<int>(pixel % kWidth), y = static_cast<int>(pixel / kWidth);
      const int noise = static_cast<int>((seed >> 24) & 15);
      f[i] = static_cast<uint8_t>(x / 4 + noise);
      f[i + 1] = static_cast<uint8_t>(y / 4 + noise);
      f[i + 2] = static_cast<uint8_t>((x + y) / 8 + noise);
    }
    return f;
  }();
  return frame;
}

fcdl::FrameHeader Header() {
  fcdl::FrameHeader h;
  h.biWidth = kWidth;
  h.biHeight = kHeight;
  h.biBitCount = 24;
  h.biSizeImage = static_cast<uint32_t>(kFrameBytes);
  return h;
}

std::filesystem::path Folder() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("fcdl-writers-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

void Counters(benchmark::State& state) {
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["MP/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6,
                                              benchmark::Counter::kIsRate);
}

std::unique_ptr<fcdl::CFcDst> OpenWriter(int32_t type, uint8_t softMjpg) {
  fcdl::FcDstParams p;
  p.outputFolder = Folder().string() + "/";
  p.outputName = type == 0 || type >= 9 ? "bench.avi" : "bench";
  p.FcFileType = type;
  p.FcAviFcc = softMjpg ? fcdl::kFourCcMjpg : fcdl::kFourCcDib;
  p.FcAviSoftMjpg = softMjpg;
  p.FcAviQuality = kAviQuality;
  auto writer = fcdl::MakeFcDst(p, kWidth, kHeight);
  if (writer->Open(kWidth, kHeight, kFramesPerOutput) != 1) return nullptr;
  return writer;
}

// range(0): the output type; range(1): the built-in motion-JPEG switch.
void BM_Writer(benchmark::State& state) {
  const int32_t type = static_cast<int32_t>(state.range(0));
  const uint8_t soft = static_cast<uint8_t>(state.range(1));
  const auto& frame = Frame();
  const fcdl::FrameHeader header = Header();
  auto writer = OpenWriter(type, soft);
  if (!writer) {
    state.SkipWithError("open failed");
    return;
  }
  int written = 0;
  int64_t bytes = 0;
  for (auto _ : state) {
    if (written == kFramesPerOutput) {
      state.PauseTiming();
      writer.reset();
      for (const auto& e : std::filesystem::directory_iterator(Folder())) std::filesystem::remove(e.path());
      writer = OpenWriter(type, soft);
      written = 0;
      state.ResumeTiming();
    }
    bytes = writer->WriteFrame(0, written, header, frame.data());
    ++written;
  }
  writer.reset();
  std::filesystem::remove_all(Folder());
  state.counters["bytes/frame"] = static_cast<double>(bytes);
  Counters(state);
}
BENCHMARK(BM_Writer)
    ->ArgNames({"type", "softmjpg"})
    ->Args({0, 0})    // AVI, uncompressed
    ->Args({10, 0})   // grey AVI
    ->Args({0, 1})    // motion-JPEG AVI
    ->Args({2, 0})    // TIFF
    ->Args({1, 0})    // 8-bit TIFF
    ->Args({6, 0})    // 16-bit raw TIFF
    ->Args({7, 0})    // 16-bit grey TIFF
    ->Args({8, 0})    // 48-bit TIFF
    ->Args({4, 0})    // BMP
    ->Args({3, 0})    // grey BMP
    ->Args({5, 0})    // JPEG
    ->Unit(benchmark::kMillisecond);

// libjpeg alone with the motion-JPEG writer's settings.
void BM_LibjpegAlone(benchmark::State& state) {
  const auto& frame = Frame();
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  std::vector<JSAMPROW> rows(kHeight);
  for (int r = 0; r < kHeight; ++r)
    rows[r] = const_cast<JSAMPROW>(frame.data() + static_cast<size_t>(kHeight - 1 - r) * kWidth * 3);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  for (auto _ : state) {
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = kWidth;
    c.image_height = kHeight;
    c.input_components = 3;
    c.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, kAviQuality / 100, FALSE);
    c.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&c, TRUE);
    jpeg_write_scanlines(&c, rows.data(), kHeight);
    jpeg_finish_compress(&c);
    benchmark::DoNotOptimize(size);
  }
  std::free(mem);
  jpeg_destroy_compress(&c);
  state.counters["bytes/frame"] = static_cast<double>(size);
  Counters(state);
}
BENCHMARK(BM_LibjpegAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
