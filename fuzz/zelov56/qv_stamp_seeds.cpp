// P_TMSDAT answers as the QV cameras send them (segment, block, frame and 16 groups of four
// hexadecimal digits), a short and a malformed one, and one camera-order record with
// interleaved frame information behind it.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const std::string stamp =
      "0102 0304 3228 DF7A 0000 0000 1234 990D 3228 DF7A 990D A1A2 B1B2 C1C2 D1D2 EEFF";
  std::vector<uint8_t> record = {0x01, 0x02, 0x03, 0x04, 0x32, 0x28, 0xDF, 0x7A, 0, 0, 0, 0,
                                 0x12, 0x34, 0x99, 0x0D, 0x32, 0x28, 0xDF, 0x7A, 0x99, 0x0D,
                                 0xA1, 0xA2, 0xB1, 0xB2, 0xC1, 0xC2, 0xD1, 0xD2, 0xEE, 0xFF};
  for (uint8_t i = 0; i < 48; ++i) record.push_back(i);
  return {
      TextSeed("answer", "SEG1 0 -150 " + stamp),
      TextSeed("answer-lower", "A 3 1000 0102 0304 3228 df7a 0000 0000 1234 990d 3228 df7a 990d a1a2 b1b2 c1c2 d1d2 eeff"),
      TextSeed("three-fields", "SEG1 0 5"),
      TextSeed("malformed", "SEG1 0 5 XYZ 12 34"),
      {"record", record},
  };
}
