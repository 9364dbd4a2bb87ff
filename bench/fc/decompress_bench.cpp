// Unpacking speed of the frame decompressors, in bytes of 16-bit samples written per second.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "jd_pkvd_fc/fc/C8064Fc.h"
#include "jd_pkvd_fc/fc/C8064QvFc.h"

namespace {

std::vector<uint8_t> RandomBytes(size_t n) {
  std::mt19937 rng(7);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

constexpr int kSide = 1024;

template <typename Decoder>
void Run(benchmark::State& state, Decoder& d, bool (Decoder::*decode)(std::span<int16_t>,
                                                                       std::span<const uint8_t>)) {
  const auto stored = RandomBytes(static_cast<size_t>(d.GetPackedSize()));
  std::vector<int16_t> samples(size_t(kSide) * kSide);
  for (auto _ : state) {
    if (!(d.*decode)(samples, stored)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(samples.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(samples.size() * 2));
}

void BM_Jd8064Vector(benchmark::State& state) {
  jd_pkvd_fc::C8064Fc d(kSide, kSide);
  Run(state, d, &jd_pkvd_fc::C8064Fc::DecompressMmx);
}

void BM_Jd8064Scalar(benchmark::State& state) {
  jd_pkvd_fc::C8064Fc d(kSide, kSide);
  Run(state, d, &jd_pkvd_fc::C8064Fc::DecompressPlain);
}

void BM_JdT4(benchmark::State& state) {
  jd_pkvd_fc::C8064T4Fc d(kSide, kSide);
  Run<jd_pkvd_fc::C8064Fc>(state, d, &jd_pkvd_fc::C8064Fc::Decompress);
}

void BM_Qv12BitBlocks(benchmark::State& state) {
  jd_pkvd_fc::C8064Qv1Fc d(12, kSide, kSide, 12, 0);
  Run<jd_pkvd_fc::C8064Fc>(state, d, &jd_pkvd_fc::C8064Fc::Decompress);
}

void BM_Qv12BitRaster(benchmark::State& state) {
  jd_pkvd_fc::C8064Qv2Fc d(12, kSide, kSide, 12, 0);
  Run<jd_pkvd_fc::C8064Fc>(state, d, &jd_pkvd_fc::C8064Fc::Decompress);
}

}  // namespace

BENCHMARK(BM_Jd8064Vector);
BENCHMARK(BM_Jd8064Scalar);
BENCHMARK(BM_JdT4);
BENCHMARK(BM_Qv12BitBlocks);
BENCHMARK(BM_Qv12BitRaster);
BENCHMARK_MAIN();
