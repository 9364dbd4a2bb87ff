// The seeds of a harness that reads block texts: a first byte choosing the list kind or mode,
// then block lists of the forms the recorders write (stored stamps with and without
// nanoseconds, several blocks, a damaged date, event frames and pairs).

#include <string>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "1/0 240115103000 123 456 -100..199",
      "2/0 091011123456 789 420 0..9/3 091011123456 789 420 0..9",
      "3/0 150601120000 000 300 000 -10..9/1 150601120005 123 456 700 0..4/2 151231235959 999 999 000 0..4",
      "2/0 241315103000 000 000 0..9/1 240115103005 000 000 0..499",
      "10  20   word 1:10 2:20 -1:-7",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts) {
    for (const char kind : {'\0', '\1', '\2', '\3', '\4'}) {
      std::string bytes(1, kind);
      bytes += text;
      seeds.push_back(TextSeed("blocks" + std::to_string(n) + "-" + std::to_string(int{kind}), bytes));
    }
    ++n;
  }
  return seeds;
}
