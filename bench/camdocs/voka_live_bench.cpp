// Milliseconds per live image of the VOKA Eye document's ShowLiveImage on the camera's 360 x 412
// block: colour order, the mirrored copy (both flags or none) and the one frame bitmap. The
// camera sends 15 live images a second; one should take well under a millisecond on one core.
#include <benchmark/benchmark.h>

#include "pelmora/camdocs/voka/V4Doc.h"
#include "pelmora/camdocs/voka/VokaLiveBlock.h"

namespace {

void FillVokaBlock(std::vector<uint8_t>& block, int width, int height) {
  block.assign(pelmora::kVokaLiveBlockBytes, 0);
  block[24] = static_cast<uint8_t>(width & 0xFF);
  block[25] = static_cast<uint8_t>(width >> 8);
  block[26] = static_cast<uint8_t>(height & 0xFF);
  block[27] = static_cast<uint8_t>(height >> 8);
  for (size_t i = pelmora::kVokaLiveBlockHeadBytes; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
}

// state.range(0): 1 with both mirror flags, 0 without.
void BM_VokaShowLiveImage(benchmark::State& state) {
  pelmora::CV4Doc doc;
  FillVokaBlock(doc.LiveBlock(), 360, 412);
  doc.flipTopBottom = doc.flipLeftRight = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(doc.ShowLiveImage());
    benchmark::DoNotOptimize(doc.GetFrameBitmap());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VokaShowLiveImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
