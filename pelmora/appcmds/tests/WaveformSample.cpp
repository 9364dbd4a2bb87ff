#include "pelmora/appcmds/tests/WaveformSample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "addin/wave_fio/tests/VwfFixture.h"
#include "pelmora/wave/GraphConfig.h"
#include "pelmora/wave/WaveBlock.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveHost.h"

namespace pelmora::road {

bool WriteWaveformSample(const std::string& path) {
  const CWaveAddinHost* host = WaveAddinHost();
  EXPECT_NE(host, nullptr);
  if (!host) return false;
  fiowvwf::test::BlockSpec spec;
  spec.frequency = 1000;
  spec.held = 1000;
  const auto block = fiowvwf::test::MakeBlock(spec);
  auto* memory = static_cast<std::uint8_t*>(AllocWaveMemory(block.size()));
  std::memcpy(memory, block.data(), block.size());
  CWaveDataSet made(host->Finder());
  made.CreateFromBlocks({{memory, block.size()}}, GraphDefaults{});
  const int written = made.Write(path);
  EXPECT_EQ(written, 1) << path;
  return written == 1;
}

}  // namespace pelmora::road
