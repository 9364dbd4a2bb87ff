// Event-time texts of recordings: entries with microseconds and with counts, extra fields, a
// short date, a missing entry and an impossible month.

#include <string>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "1/7 260102123000 5 120",
      "2/7 260102123000 5 120/8 260102123001 6 999 extra/",
      "3/1 260102123000 1 2/",
      "2/1 261302123000 1 2/2 260102123000 1 2",
      "1/1 2601 1 2",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts)
    for (const char micro : {'\0', '\1'}) {
      std::string bytes(1, micro);
      bytes += text;
      seeds.push_back(TextSeed("events" + std::to_string(n++), bytes));
    }
  return seeds;
}
