// Seeds: block records, block times and frame-size rows as the camera reports them.
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace fuzz {

std::vector<Seed> Seeds() {
  return {
      TextSeed("blocks", std::string(1, '\x02') +
                             "0 2024/01/02.03:04:05.000 0 99 0 99 COMP\n1 d1 200 299 200 299 REC"),
      TextSeed("times", std::string(1, '\x06') + "0 t.0\n1 t.1\n5 e5"),
      TextSeed("frame-size", std::string(1, '\x18') + "0 1000 1000 512x512 512 512 0 0"),
      TextSeed("flag-word", std::string(1, '\x0c') + "0008"),
  };
}

}  // namespace fuzz
