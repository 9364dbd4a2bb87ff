// Conversion of a generated 1024 x 1024 JD recording into each output format through the
// writers (frame loop, development by the processor converter, writing), in frames per
// second, beside the development alone. Outputs go to a temporary folder and are removed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "pelmora/writers/CreateConvertingDlg.h"
#include "pelmora/writers/testing/JdSourceDoc.h"
#include "platform/vfw/vfw.h"

namespace {

using pelmora::testing::JdSourceDoc;
using pelmora::testing::RecordingHost;

constexpr int kFrames = 8;

JdSourceDoc& Recording() {
  static JdSourceDoc doc({1024, 1024, 1, kFrames, 500});
  return doc;
}

std::filesystem::path Folder() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("writers-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

void BM_DevelopOnly(benchmark::State& state) {
  JdSourceDoc& doc = Recording();
  std::vector<uint8_t> dib(static_cast<size_t>(doc.GetFrameBufferSize()));
  int32_t frame = 0;
  for (auto _ : state) {
    doc.ConvertBitmap(0, frame, dib.data(), dib.size());
    benchmark::DoNotOptimize(dib.data());
    frame = (frame + 1) % kFrames;
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DevelopOnly)->Unit(benchmark::kMillisecond);

// Converts the whole recording per iteration.
void Convert(benchmark::State& state, const std::string& extension, bool avi2, bool mjpeg, int depth) {
  JdSourceDoc& doc = Recording();
  pelmora::ConversionDocSettings& s = doc.Settings();
  s.avi2 = avi2;
  s.softwareMjpeg = mjpeg;
  s.outputBitDepth = depth;
  s.fourcc = platform::vfw::kFccDIB;
  s.quality = 7500;
  for (auto _ : state) {
    RecordingHost host;
    const std::string out = (Folder() / ("bench." + extension)).string();
    s.outputPath = out;
    auto writer = pelmora::CreateConvertingDlg(doc, host, out, extension);
    if (!writer || writer->Write() == 0) state.SkipWithError("conversion failed");
    state.PauseTiming();
    writer.reset();
    std::filesystem::remove_all(Folder());
    state.ResumeTiming();
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}

void BM_AviUncompressed(benchmark::State& s) { Convert(s, "avi", false, false, 24); }
void BM_AviOpenDml(benchmark::State& s) { Convert(s, "avi", true, false, 24); }
void BM_AviOpenDmlGrey(benchmark::State& s) { Convert(s, "avi", true, false, 8); }
void BM_MotionJpeg(benchmark::State& s) { Convert(s, "avi", false, true, 24); }
void BM_MotionJpegOpenDml(benchmark::State& s) { Convert(s, "avi", true, true, 24); }
void BM_Tiff24(benchmark::State& s) { Convert(s, "tif", false, false, 24); }
void BM_Tiff8(benchmark::State& s) { Convert(s, "tif", false, false, 8); }
void BM_Bmp24(benchmark::State& s) { Convert(s, "bmp", false, false, 24); }
void BM_Bmp8(benchmark::State& s) { Convert(s, "bmp", false, false, 8); }
void BM_Jpeg(benchmark::State& s) { Convert(s, "jpg", false, false, 24); }
void BM_RecordedFile(benchmark::State& s) { Convert(s, "pkv", false, false, 24); }

BENCHMARK(BM_AviUncompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AviOpenDml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AviOpenDmlGrey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotionJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotionJpegOpenDml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tiff24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tiff8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordedFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
