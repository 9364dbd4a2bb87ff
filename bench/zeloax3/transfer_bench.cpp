// Recorded-data blocks through a V3 node's TCP transport, from the camera stand-in on loopback:
// each block is one request of the download channel to "SIO", a request token on the
// recorded-data pair, the answer token read straight into the block's buffer, and the answer
// back to the download channel. Reported as bytes per second for several block sizes.

#include <benchmark/benchmark.h>

#include <vector>

#include "zeloax3/Threads/ZeloBdpParam.h"
#include "zeloax3/tests/TestRig.h"

namespace {

using namespace zeloax3;
using namespace zeloax3::testing;

void BM_RecordedBlocks(benchmark::State& state) {
  const std::uint32_t block = static_cast<std::uint32_t>(state.range(0));
  NodeRig rig([&](v3cam::Options& options) {
    options.maxTokenSize[1] = block;
    options.syntheticBytes = std::size_t{64} << 20;
  });
  if (!rig.Start() || !rig.Connect() || !rig.WaitState("SIO", "Ready")) {
    state.SkipWithError("no connection to the camera stand-in");
    return;
  }
  rig.camera->RestartDownload();  // the camera serves its recording as in a download
  std::vector<std::uint8_t> buffer(block);
  ZeloBdpParam request(buffer.data(), block);
  int answered = 0;
  std::size_t offset = 0;
  for (auto _ : state) {
    if (offset + block > rig.camera->Recording().size()) {
      // The recording is used up: the camera starts it again.
      rig.camera->RestartDownload();
      offset = 0;
    }
    rig.Post("SIO", "IMC", 1013, &request);
    if (!rig.imc.WaitFor(1053, 10s, nullptr, ++answered)) {
      state.SkipWithError("a block did not come back");
      break;
    }
    offset += block;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * block);
  rig.Disconnect();
}
BENCHMARK(BM_RecordedBlocks)->Arg(16384)->Arg(65536)->Arg(262144)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
