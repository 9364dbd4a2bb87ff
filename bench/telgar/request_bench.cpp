// Requests through the telegram engine to the camera stand-in on loopback, each on a fresh
// connection as the library makes them: the live image (892160 bytes; the controller redraws
// every 50 ms, so at least 20 reads a second are needed) and a 4-byte register read's round
// trip. Items per second are reads per second.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "telgar/SdkCtrl.h"
#include "telgar/tests/TelgarTestEnv.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace {

constexpr int kLiveImageId = 52;   // FIT_08_M
constexpr int kTransferModeId = 51;  // TRS_MODE, a register
constexpr uint32_t kLiveImageBytes = 892160;

struct Link {
  Link() {
    telgar::testing::TelgarTestEnv::Get();
    if (!camera.Start()) std::abort();
    engine = std::make_unique<telgar::CSdkCtrl>();
    engine->sdkStartup();
    char address[16] = {};
    camera.Address().copy(address, 15);
    if (engine->sdkSetDstIpAddr(address, sizeof address) != 0) std::abort();
  }
  vokacam::VokaCamera camera;
  std::unique_ptr<telgar::CSdkCtrl> engine;
};

Link& TheLink() {
  static Link link;
  return link;
}

void BM_LiveImageRead(benchmark::State& state) {
  Link& link = TheLink();
  for (auto _ : state) {
    char* data = nullptr;
    int len = 0;
    if (link.engine->sdkRequestCommand(kLiveImageId, 0, 0, &data, &len) != 0 ||
        static_cast<uint32_t>(len) != kLiveImageBytes) {
      state.SkipWithError("live image read failed");
      break;
    }
    benchmark::DoNotOptimize(data);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLiveImageBytes));
}
BENCHMARK(BM_LiveImageRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RegisterRoundTrip(benchmark::State& state) {
  Link& link = TheLink();
  for (auto _ : state) {
    char* data = nullptr;
    int len = 0;
    if (link.engine->sdkRequestCommand(kTransferModeId, 0, 0, &data, &len) != 0 || len != 4) {
      state.SkipWithError("register read failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegisterRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
