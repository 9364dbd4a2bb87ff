// Trigger-time and event-time list texts: two entries, nanoseconds, an empty list, a count
// beyond the entries, a doubled blank, an 11-digit date and a month 13, each read as trigger
// and as event times in both time modes (the first byte).

#include <string>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "2/1 150102123000 5 120/2 150102123001 5 840",
      "1/7 150102123000 5 420 123",
      "0/",
      "3/1 150102123000 5 120",
      "2/1 150102123000 5 120/2  150102123001 5 840",
      "2/1 150102123000 5 120/2 15010212300 5 840",
      "2/1 150102123000 5 120/2 151302123001 5 840",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts)
    for (const char flags : {'\0', '\1', '\2', '\3'}) {
      std::string bytes(1, flags);
      bytes += text;
      seeds.push_back(TextSeed("times" + std::to_string(n++), bytes));
    }
  return seeds;
}
