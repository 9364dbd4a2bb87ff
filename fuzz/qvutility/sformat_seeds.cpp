// Remote control data files in the shapes the pad's firmware takes: a header, data records of
// the three address sizes, the version record, start records, text lines and a broken record.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("firmware.s",
               "S00600004844521B\r\n"
               "S1130000285F245F2212226A000424290008237C2A\r\n"
               "S2080100000102039E\r\n"
               "S30900400200312E3130B6\r\n"
               "S5030003F9\r\n"
               "S9030000FC\r\n"),
      TextSeed("mixed.s",
               "; notes\nS804010000FA\nS70500400000BA\ns1040010aa41\nS1040010AA42\n"),
  };
}
