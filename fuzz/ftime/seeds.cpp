// F2 frame-time sections bound to one and to three blocks, cut inside and across blocks, for
// both devices.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/common/RecordingSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  // start block, end block, first frame, last frame, block ranges
  struct Cut {
    int8_t startBlock, endBlock;
    int16_t first, last;
    std::vector<std::pair<int16_t, int16_t>> blocks;
  };
  const Cut cuts[] = {{0, 0, 1, 5, {{0, 7}}}, {0, 2, -2, 3, {{-5, 2}, {0, 9}, {0, 4}}}};
  int n = 0;
  for (const Cut& c : cuts) {
    for (const uint8_t device : {0, 1}) {
      Seed s{"ftim" + std::to_string(n++), {static_cast<uint8_t>(c.startBlock), static_cast<uint8_t>(c.endBlock),
                                             static_cast<uint8_t>(c.first >> 8), static_cast<uint8_t>(c.first),
                                             static_cast<uint8_t>(c.last >> 8), static_cast<uint8_t>(c.last),
                                             static_cast<uint8_t>(c.blocks.size()), device}};
      int records = 0;
      for (const auto& [first, last] : c.blocks) {
        for (const int16_t v : {first, last}) s.bytes.push_back(static_cast<uint8_t>(v >> 8)), s.bytes.push_back(static_cast<uint8_t>(v));
        records += last - first + 1;
      }
      const std::vector<uint8_t> section = FtimSection(records);
      s.bytes.insert(s.bytes.end(), section.begin(), section.end());
      seeds.push_back(std::move(s));
    }
  }
  return seeds;
}
