// QV recording headers made by the server's test fixture: both byte orders, old (DSPP) and
// newer layouts, with and without the second play and fixed-pattern sections, DE-5 and DA-8
// device types, an event and a burst recording, cut a few bytes after the header; the first
// byte of each seed chooses the form and the pieces.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"
#include "zelov56/tests/qv_fixture.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<fuzz::Seed> seeds;
  const uint8_t cuts[] = {5, 9, 13, 100};
  size_t index = 0;
  for (const bool little : {false, true})
    for (const bool old : {false, true})
      for (const bool da8 : {false, true}) {
        zelov56::testing::QvHeaderOptions o;
        o.littleEndian = little;
        o.deviceType = da8 ? "qv8 " : "qv5 ";
        o.layout = old ? 0x30000 : 0x30001;
        o.dspp = old;
        o.ply0 = !old;
        o.fpnp = old;
        o.timeStampWord = 0x0401;
        o.recordMode = da8 ? 6 : 3;
        o.blockCount = 2;
        o.blocks = {zelov56::testing::QvBlockSpec{-10, 9, -10, 9, -10, 9},
                    zelov56::testing::QvBlockSpec{5, 5, 5, 5, 5, 5, 1}};
        std::vector<uint8_t> bytes = zelov56::testing::QvHeaderBytes(o);
        bytes.insert(bytes.end(), 16, 0x5A);
        bytes.insert(bytes.begin(), static_cast<uint8_t>(cuts[index++ % 4] | (da8 ? 0x80 : 0)));
        seeds.push_back({std::string(little ? "little" : "big") + (old ? "-dspp" : "-play-display") +
                             (da8 ? "-da8" : "-de5"),
                         bytes});
      }
  return seeds;
}
