// Trigger-time lists as the conversion server writes them: one and several entries in both
// modes, extra fields, a short date, a missing entry and a damaged month.

#include <string>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "1/0 120508004104 123 456",
      "2/0 120508004104 123 456/1 120508004105 0 7 extra fields",
      "3/0 120508004104 1 2/1 1205 1 2",
      "2/0 121308004104 1 2/1 120508004105 1 2",
      " 1/0 991231235959 999 839 \n",
  };
  std::vector<Seed> seeds;
  int n = 0;
  for (const char* text : texts)
    for (const char mode : {'\0', '\1'}) {
      std::string bytes(1, mode);
      bytes += text;
      seeds.push_back(TextSeed("list" + std::to_string(n++), bytes));
    }
  return seeds;
}
