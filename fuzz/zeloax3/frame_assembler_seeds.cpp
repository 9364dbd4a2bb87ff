// Seeds: a frame split across blocks, several frames in one block over a change of recording
// block, a record larger than the frame buffer, and a stream with trailing bytes.
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace fuzz {

std::vector<Seed> Seeds() {
  return {
      {"split", {8, 64, 6, 0xFF, 2, 0, 2, 10, 12, 1, 1, 2, 5, 1, 3, 2}},
      {"block_change", {5, 5, 8, 0x55, 3, 0, 2, 1, 0, 10, 14, 20, 40}},
      {"oversized", {65, 64, 4, 0xFF, 1, 0, 3, 10}},
      {"trailing", {4, 16, 3, 0xFF, 1, 0, 2, 100}},
  };
}

}  // namespace fuzz
