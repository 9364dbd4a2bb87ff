// Recordings of every family behind settings bytes: plain and interpolating classes, turned,
// without corrections, with enhancement.

#include <cstdint>
#include <string>

#include "fuzz/common/RecordingSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  for (const Seed& recording : RecordingSeeds()) {
    for (const uint8_t settings : {0x01, 0x00, 0x03 | 0x08 | 0x10, 0x05 | 0xA0}) {
      Seed s{recording.name + "-" + std::to_string(settings), {settings}};
      s.bytes.insert(s.bytes.end(), recording.bytes.begin(), recording.bytes.end());
      seeds.push_back(std::move(s));
    }
  }
  return seeds;
}
