// Information texts of a DE-5 camera with mixed heads, a recording in camera memory, and texts
// with too many entries, empty fields and unknown head types.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "1 P1V1 7 0,2 B1S4 9 0,3 B1S4 9 0,4 B1S4 9 0,5 B1S4 9 0,",
      "1 1 P1V1 7 0,1 2 B1S4 9 0,1 6 P2V2 11 0,1 7 P2V2 11 0,",
      "1 1 NONE 0 0,2 2 P1V1 5 3,",
      "2/1 P1V1 3 1 240115 12:34:56/2 B1S4 4 2 240115 01:02:03",
      "9/1 P1V1 3 1 2401 1",
      "1 P1V1 1 0,2 P1V1 2 0,3 P1V1 3 0,4 P1V1 4 0,5 P1V1 5 0,6 P1V1 6 0,7 P1V1 7 0,8 P1V1 8 0,9 P1V1 9 0,",
      ",,, ,  ,",
      "1 p1v1 7 0,1  P1V1 7 0,",
      "1 2 P1V1 7 0,1 NONE 0 0,2 P1V1 7 0,3 NONE 0 0,",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("caminfo" + std::to_string(n++), text));
  return seeds;
}
