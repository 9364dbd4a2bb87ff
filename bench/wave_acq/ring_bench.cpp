// Samples per second through the device's ring copy and trigger scan: one second of a 16-channel
// DT9834 at 100 kHz (1.7 million samples) delivered per iteration, the trigger input inactive so
// every scan is tested and copied.
#include <benchmark/benchmark.h>

#include <vector>

#include "addin/wave_acq/Dt98Dev.h"

namespace {

class BenchDevice : public quillon::Dt9834Dev {
 public:
  BenchDevice() : Dt9834Dev("DT9834", "Quillon", ".") {}
  // Sets up the ring as a start would, without a board.
  void Arm(int channels, std::uint32_t rate, double seconds) {
    settings_.SetU32(quillon::bh::kChannels, static_cast<std::uint32_t>(channels));
    settings_.SetU32(quillon::bh::kFrequency, rate);
    const std::size_t width = static_cast<std::size_t>(channels) + 1;
    ring_.assign(static_cast<std::size_t>(seconds * rate) * width, 0);
    samplesLeft_ = ring_.size();
    writePos_ = 0;
    postScans_ = postScansLeft_ = rate;
    active_ = true;
  }
};

void BM_RingCopyAndTriggerScan(benchmark::State& state) {
  const int channels = 16;
  const std::uint32_t rate = 100000;
  BenchDevice device;
  device.Arm(channels, rate, 0.5);
  std::vector<std::uint16_t> buffer(static_cast<std::size_t>(rate) * (channels + 1));
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = i % (channels + 1) == 0 ? 255 : static_cast<std::uint16_t>(i);
  for (auto _ : state) {
    device.OnBuffer(buffer.data(), static_cast<std::int64_t>(buffer.size()));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(BM_RingCopyAndTriggerScan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
