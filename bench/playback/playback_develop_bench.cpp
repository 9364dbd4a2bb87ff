// Playback of a recording with its development: frame after frame of a generated JD recording
// developed into the 24-bit bitmap the view draws (as the player asks for each frame), at
// 1024 x 1024 and 2048 x 2048. The second argument is the number of threads the development
// may use (TORMAVEX_THREADS): 1, 2 and 4. Reports frames per second.
// Times are wall-clock; the CPU column is the CPU time of the whole process (every thread), so
// that its rise over the one-thread figure shows the work the threads add.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/writers/testing/JdSourceDoc.h"

namespace {

using pelmora::testing::JdSourceDoc;

constexpr int kFrames = 8;

JdSourceDoc& Recording(int side) {
  static std::map<int, std::unique_ptr<JdSourceDoc>> docs;
  auto& doc = docs[side];
  if (!doc) doc = std::make_unique<JdSourceDoc>(pelmora::testing::JdSourceOptions{side, side, 1, kFrames, 500});
  return *doc;
}

void BM_PlaybackDevelopment(benchmark::State& state) {
  ::setenv("TORMAVEX_THREADS", std::to_string(state.range(1)).c_str(), 1);
  JdSourceDoc& doc = Recording(static_cast<int>(state.range(0)));
  std::vector<uint8_t> dib(static_cast<size_t>(doc.GetFrameBufferSize()));
  int32_t frame = 0;
  for (auto _ : state) {
    doc.SetCurrentFrame(0, frame);
    doc.ConvertBitmap(0, frame, dib.data(), dib.size());
    benchmark::DoNotOptimize(dib.data());
    frame = (frame + 1) % kFrames;
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlaybackDevelopment)
    ->ArgsProduct({{1024, 2048}, {1, 2, 4}})
    ->ArgNames({"side", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
