// Range list and segment texts as the V3 control writes them (block times as dates or digits),
// and broken ones.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "3/0 2024/01/02 03:04:05 000 0..99/1 2024/01/02 03:05:06 000 200..299/2 2024/01/03 04:05:06 000 400..499",
      "2/0 240115103000 000 000 0..99/1 240115103005 000 000 5..5",
      "1/0 2024/01/02 03:04:05 000 0..-1",
      "0",
      "99999999999/0 x 1..2",
      "2/70000 a 1..2/-1 b 3..4",
      "3/0 a 1..99999999999/1 b ..5/2 c 7..",
      "/",
      "",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("ranges" + std::to_string(n++), text));
  return seeds;
}
