#include <string>

#include "fuzz/common/FuzzSeeds.h"

namespace fuzz {

std::vector<Seed> Seeds() {
  return {
      TextSeed("sequence.job", "NAME=alpha\nAI_PROJECT_SEQ_01=3,ABC DEF\nC_KEYPREFIX=1, X\nAI_PROJECT_SEQ_02=9,\r\n"),
      TextSeed("long.job", "COMMENT=" + std::string(300, 'c') + "\nAI_PROJECT_SEQ_03=1," + std::string(200, 'v') + "\n"),
      TextSeed("plain.job", "NAME=plain\nOTHER=1\n"),
  };
}

}  // namespace fuzz
