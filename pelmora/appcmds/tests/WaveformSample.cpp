#include "pelmora/appcmds/tests/WaveformSample.h"

#include <gtest/gtest.h>

#include "pelmora/wave/WaveHost.h"
#include "pelmora/wave/testing/WaveSample.h"

namespace pelmora::road {

bool WriteWaveformSample(const std::string& path) {
  const CWaveAddinHost* host = WaveAddinHost();
  EXPECT_NE(host, nullptr);
  if (!host) return false;
  const int written = WriteSampleWaveFile(*host, path);
  EXPECT_EQ(written, 1) << path;
  return written == 1;
}

}  // namespace pelmora::road
