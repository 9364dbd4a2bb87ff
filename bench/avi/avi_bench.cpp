// Frames per second at 1280 × 1024 (24-bit): the suite's JPEG coder (reusable context and
// decoder) beside libjpeg-turbo called directly with the same settings on the same frames, and
// AVI2 / AVIFile writing uncompressed and motion-JPEG frames to a temporary file.
//
//   build/bench/avi_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "platform/vfw/vfw.h"
#include "ulvolib/avi/AVI2.h"
#include "ulvolib/image/JpegCodec.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr size_t kFrameBytes = size_t{kWidth} * kHeight * 3;
constexpr int kQuality = 75;
constexpr int kFramesPerFile = 60;  // files are restarted so the disk use stays small

// A camera-like frame: gradients with some texture.
const std::vector<uint8_t>& TestFrame() {
  static const std::vector<uint8_t> frame = [] {
    std::vector<uint8_t> f(kFrameBytes);
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        seed = seed * 1103515245u + 12345u;
        const int noise = static_cast<int>((seed >> 24) & 15);
        uint8_t* p = &f[(static_cast<size_t>(y) * kWidth + x) * 3];
        p[0] = static_cast<uint8_t>((x / 5 + noise) & 255);
        p[1] = static_cast<uint8_t>((y / 4 + noise) & 255);
        p[2] = static_cast<uint8_t>(((x + y) / 9 + noise) & 255);
      }
    return f;
  }();
  return frame;
}

void FrameCounters(benchmark::State& state, size_t bytes = kFrameBytes) {
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  state.counters["MP/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kWidth * kHeight / 1e6, benchmark::Counter::kIsRate);
}

std::string TempFile(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string("avi-bench-") + std::to_string(::getpid()) + "-" + name))
      .string();
}

// ---- JPEG coding ----

void BM_SuiteMjpgEncode(benchmark::State& state) {
  const auto& frame = TestFrame();
  ulvo::JpegEncoder* e = ulvo::JpegEncoderOpen(kWidth, kHeight, static_cast<int>(state.range(0)));
  std::vector<uint8_t> out(ulvo::JpegBlockSize(kWidth, kHeight));
  uint32_t length = 0;
  for (auto _ : state) {
    length = ulvo::JpegEncoderRun(e, frame.data(), out.data(), out.size(), kQuality);
    benchmark::DoNotOptimize(length);
  }
  ulvo::JpegEncoderClose(e);
  state.counters["JPEG bytes"] = length;
  FrameCounters(state);
}
BENCHMARK(BM_SuiteMjpgEncode)->Arg(ulvo::kJpegDctIslow)->Arg(ulvo::kJpegDctIfast)->Arg(ulvo::kJpegDctFloat);

// libjpeg-turbo on its own: one compression object reused, BGR input, the memory destination
// of the library, the same quality and DCT.
void BM_LibjpegTurboEncode(benchmark::State& state) {
  const auto& frame = TestFrame();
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
    jpeg_set_quality(&c, kQuality, FALSE);
    c.dct_method = state.range(0) == 1 ? JDCT_IFAST : state.range(0) == 2 ? JDCT_FLOAT : JDCT_ISLOW;
    jpeg_start_compress(&c, TRUE);
    jpeg_write_scanlines(&c, rows.data(), kHeight);
    jpeg_finish_compress(&c);
    benchmark::DoNotOptimize(size);
  }
  std::free(mem);
  jpeg_destroy_compress(&c);
  state.counters["JPEG bytes"] = static_cast<double>(size);
  FrameCounters(state);
}
BENCHMARK(BM_LibjpegTurboEncode)->Arg(0)->Arg(1)->Arg(2);

std::vector<uint8_t> CodedFrame() {
  ulvo::JpegBlock block;
  uint32_t length = 0;
  ulvo::JpegEncodeImage(TestFrame().data(), kWidth, kHeight, block, length, kQuality, 0);
  return block;
}

void BM_SuiteMjpgDecode(benchmark::State& state) {
  const auto coded = CodedFrame();
  std::vector<uint8_t> bits(kFrameBytes);
  for (auto _ : state)
    benchmark::DoNotOptimize(ulvo::JpegDecodeToDib(coded.data(), bits.data(), coded.size(),
                                                   ulvo::kJpegDctIfast, bits.size()));
  FrameCounters(state);
}
BENCHMARK(BM_SuiteMjpgDecode);

void BM_LibjpegTurboDecode(benchmark::State& state) {
  const auto coded = CodedFrame();
  std::vector<uint8_t> bits(kFrameBytes);
  std::vector<JSAMPROW> rows(kHeight);
  for (int r = 0; r < kHeight; ++r) rows[r] = bits.data() + static_cast<size_t>(kHeight - 1 - r) * kWidth * 3;
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  for (auto _ : state) {
    jpeg_mem_src(&d, coded.data(), coded.size());
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_EXT_BGR;
    d.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&d);
    while (d.output_scanline < d.output_height)
      jpeg_read_scanlines(&d, rows.data() + d.output_scanline, d.output_height - d.output_scanline);
    jpeg_finish_decompress(&d);
  }
  jpeg_destroy_decompress(&d);
  FrameCounters(state);
}
BENCHMARK(BM_LibjpegTurboDecode);

// ---- AVI writing ----

// AVI2 appending frames: range(0) 0 uncompressed, 1 built-in MJPG; range(1) OpenDML.
void BM_Avi2Write(benchmark::State& state) {
  const auto& frame = TestFrame();
  const std::string path = TempFile("avi2.avi");
  platform::vfw::AVISTREAMINFO info;
  info.fccType = platform::vfw::streamtypeVIDEO;
  info.fccHandler = state.range(0) ? platform::vfw::kFccMJPG : 0;
  info.dwScale = 1;
  info.dwRate = 30;
  info.dwQuality = kQuality * 100;
  info.rcFrame = {0, 0, kWidth, kHeight};
  ulvo::CreateParams p;
  p.streamInfo = &info;
  p.builtInJpeg = 1;
  p.openDml = static_cast<int>(state.range(1));
  auto avi = std::make_unique<ulvo::AVI2>(path, ulvo::kOpenWrite);
  avi->Create(p);
  int written = 0;
  for (auto _ : state) {
    if (written == kFramesPerFile) {
      state.PauseTiming();
      avi.reset();
      avi = std::make_unique<ulvo::AVI2>(path, ulvo::kOpenWrite);
      avi->Create(p);
      written = 0;
      state.ResumeTiming();
    }
    if (avi->AddFrame(frame.data(), kFrameBytes) != 1) state.SkipWithError("AddFrame failed");
    ++written;
  }
  avi.reset();
  std::filesystem::remove(path);
  FrameCounters(state);
}
BENCHMARK(BM_Avi2Write)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Unit(benchmark::kMillisecond);

// The AVIFile stand-in writing uncompressed frames (range 0) or MJPG through a compressed
// stream (range 1).
void BM_VfwWrite(benchmark::State& state) {
  using namespace platform::vfw;
  const auto& frame = TestFrame();
  const std::string path = TempFile("vfw.avi");
  PAVIFILE file = nullptr;
  PAVISTREAM raw = nullptr, video = nullptr;
  int written = 0;
  auto open = [&] {
    AVIFileOpen(&file, path, OF_CREATE | OF_WRITE);
    AVISTREAMINFO info;
    info.fccType = streamtypeVIDEO;
    info.dwScale = 1;
    info.dwRate = 30;
    info.rcFrame = {0, 0, kWidth, kHeight};
    AVIFileCreateStream(file, &raw, &info);
    AVICOMPRESSOPTIONS o;
    o.fccHandler = state.range(0) ? kFccMJPG : 0;
    o.dwQuality = kQuality * 100;
    AVIMakeCompressedStream(&video, raw, &o);
    const Format f = MakeDibFormat(kWidth, kHeight, 24);
    AVIStreamSetFormat(video, 0, f.data(), static_cast<int32_t>(f.size()));
    written = 0;
  };
  auto close = [&] {
    AVIStreamRelease(video);
    AVIStreamRelease(raw);
    AVIFileRelease(file);
  };
  open();
  for (auto _ : state) {
    if (written == kFramesPerFile) {
      state.PauseTiming();
      close();
      open();
      state.ResumeTiming();
    }
    if (AVIStreamWrite(video, written, 1, frame.data(), static_cast<int32_t>(kFrameBytes),
                       AVIIF_KEYFRAME, nullptr, nullptr) != AVIERR_OK)
      state.SkipWithError("AVIStreamWrite failed");
    ++written;
  }
  close();
  std::filesystem::remove(path);
  FrameCounters(state);
}
BENCHMARK(BM_VfwWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
