// Conversion of a generated 1024 x 1024 JD recording into each output format through the
// writers (frame loop, development by the processor converter, writing), in frames per
// second, beside the development alone. Outputs go to a temporary folder and are removed. The
// argument of each benchmark is the number of threads the conversion may use
// (TORMAVEX_THREADS): 1, 2 and 4.
// The recording has 128 frames, so that opening and closing the output and the first and last
// frames of a run, which the threads cannot overlap (several frames are under way at once),
// weigh about as little as in the recordings of thousands of frames users convert.
// Times are wall-clock; the CPU column is the CPU time of the whole process (every thread), so
// that its rise over the one-thread figure shows the work the threads add.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pelmora/writers/CreateConvertingDlg.h"
#include "pelmora/writers/testing/JdSourceDoc.h"
#include "platform/vfw/vfw.h"

namespace {

using pelmora::testing::JdSourceDoc;
using pelmora::testing::RecordingHost;

constexpr int kFrames = 128;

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

void UseThreads(const benchmark::State& state) {
  ::setenv("TORMAVEX_THREADS", std::to_string(state.range(0)).c_str(), 1);
}

void BM_DevelopOnly(benchmark::State& state) {
  UseThreads(state);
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
BENCHMARK(BM_DevelopOnly)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Converts the whole recording per iteration.
void Convert(benchmark::State& state, const std::string& extension, bool avi2, bool mjpeg, int depth) {
  UseThreads(state);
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

BENCHMARK(BM_AviUncompressed)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_AviOpenDml)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_AviOpenDmlGrey)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_MotionJpeg)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_MotionJpegOpenDml)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Tiff24)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Tiff8)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Bmp24)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Bmp8)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Jpeg)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_RecordedFile)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
