// WK recording headers made by the server's test fixture: both byte orders, both play layouts,
// with and without the lookup-table and second play sections, cut a few bytes after the header;
// the first byte of each seed chooses the pieces.

#include <cstdint>
#include <string>
#include <vector>

#include "fcdl/HeaderBytes.h"
#include "fuzz/common/FuzzSeeds.h"
#include "zelov56/tests/WkHeaderFixture.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<fuzz::Seed> seeds;
  // Pieces of 186 to 482 bytes (several for each header) and of 7401 (one or two).
  const uint8_t cuts[] = {5, 9, 13, 200};
  size_t index = 0;
  for (bool little : {false, true})
    for (bool v2 : {false, true})
      for (bool lut : {false, true}) {
        zelov56::testing::WkFileOptions o;
        o.little = little, o.v2 = v2, o.lut = lut, o.ply0 = lut && !v2;
        o.frames = 1;
        o.width = o.height = 8;
        std::vector<uint8_t> file = zelov56::testing::WkTestFile(o);
        const fcdl::HeaderSize size = fcdl::HeaderBytes(file.data(), file.size(), 1u << 30);
        file.resize(size.bytes + 16);
        file.insert(file.begin(), cuts[index++ % 4]);
        seeds.push_back({std::string(little ? "little" : "big") + (v2 ? "-v2" : "-v1") + (lut ? "-lut" : ""), file});
      }
  return seeds;
}
