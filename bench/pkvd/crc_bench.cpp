// Checksum throughput over frame-sized buffers (sections are checksummed when written and read).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"

namespace {

void BM_Crc32Mpeg2(benchmark::State& state) {
  std::vector<uint8_t> frame(static_cast<size_t>(state.range(0)));
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 131 + 7);
  for (auto _ : state) benchmark::DoNotOptimize(jd_pkvd_fc::Crc32Mpeg2(frame));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// 1280 × 1024 and 640 × 480 frames of 10-bit packed pixels.
BENCHMARK(BM_Crc32Mpeg2)->Arg(1280 * 1024 * 10 / 8)->Arg(640 * 480 * 10 / 8);

}  // namespace

BENCHMARK_MAIN();
