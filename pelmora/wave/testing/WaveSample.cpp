#include "pelmora/wave/testing/WaveSample.h"

#include <cstdint>
#include <cstring>

#include "addin/wave_fio/tests/VwfFixture.h"
#include "pelmora/wave/GraphConfig.h"
#include "pelmora/wave/WaveBlock.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveHost.h"

namespace pelmora {

int WriteSampleWaveFile(const CWaveAddinHost& host, const std::string& path) {
  fiowvwf::test::BlockSpec spec;
  spec.frequency = 1000;
  spec.held = 1000;
  const auto block = fiowvwf::test::MakeBlock(spec);
  auto* memory = static_cast<std::uint8_t*>(AllocWaveMemory(block.size()));
  std::memcpy(memory, block.data(), block.size());
  CWaveDataSet set(host.Finder());
  GraphDefaults colours;
  colours.lineColors = {0x00FFFF, 0xFF00FF};
  set.CreateFromBlocks({{memory, block.size()}}, colours);
  return set.Write(path);
}

}  // namespace pelmora
