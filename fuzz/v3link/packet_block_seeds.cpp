// Seeds: answer blocks of one and of two packets, and the empty answer.
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace fuzz {

std::vector<Seed> Seeds() {
  const std::string one = "0014000c3   R_MODE ?";
  const std::string two = "001e000c3   L_BDP_TTLSIZ ?    ";
  return {TextSeed("one-packet", std::string(1, '\x10') + "010006" + one),
          TextSeed("two-packets", std::string(1, '\x10') + "02000a001e" + one + two),
          TextSeed("empty", std::string(1, '\x10'))};
}

}  // namespace fuzz
