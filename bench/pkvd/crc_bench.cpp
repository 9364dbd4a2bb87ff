// Checksum throughput over frame-sized buffers (sections are checksummed when written and read),
// side by side with zlib's crc32 on the same buffer.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"

namespace {

std::vector<uint8_t> Buffer(int64_t size) {
  std::vector<uint8_t> frame(static_cast<size_t>(size));
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 131 + 7);
  return frame;
}

void BM_Crc32Mpeg2(benchmark::State& state) {
  const std::vector<uint8_t> frame = Buffer(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(jd_pkvd_fc::Crc32Mpeg2(frame));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The table form, which processors without carry-less multiplication run.
void BM_Crc32Mpeg2Table(benchmark::State& state) {
  const std::vector<uint8_t> frame = Buffer(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(jd_pkvd_fc::Crc32Mpeg2Table(frame.data(), frame.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_ZlibCrc32(benchmark::State& state) {
  const std::vector<uint8_t> frame = Buffer(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(crc32(crc32(0, nullptr, 0), frame.data(), static_cast<uInt>(frame.size())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// 1280 × 1024 and 640 × 480 frames of 10-bit packed pixels.
BENCHMARK(BM_Crc32Mpeg2)->Arg(1280 * 1024 * 10 / 8)->Arg(640 * 480 * 10 / 8);
BENCHMARK(BM_Crc32Mpeg2Table)->Arg(1280 * 1024 * 10 / 8)->Arg(640 * 480 * 10 / 8);
BENCHMARK(BM_ZlibCrc32)->Arg(1280 * 1024 * 10 / 8)->Arg(640 * 480 * 10 / 8);

}  // namespace

BENCHMARK_MAIN();
