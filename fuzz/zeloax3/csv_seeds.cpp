// Seeds: rows of both database files, quoted cells and a tab-separated table.
#include <string>
#include <vector>

#include "fuzz/common/FuzzSeeds.h"

namespace fuzz {

std::vector<Seed> Seeds() {
  return {
      TextSeed("commands", std::string(1, '\x03') +
                               "1,G_APIROT,G,1,4000,v,,,v,ids 1001\n2,\"A,B\",G,2,\"3000,4000\",v,,,,x\n"),
      TextSeed("parameters", std::string(1, '\x01') +
                                 "1,L_MODE,v,,,,4000,0,r0T,SEL,,,NONE\tVIEW,,,VIEW\n"
                                 "2,L_MODE,,,,v,4000,1,,VAL, 0x0, 0xff,,,,\"\"\n"
                                 "3,L_MODE,,,,v,4000,2,,VAL,-5,5,,,,\"\"\n"),
      TextSeed("tabs", std::string(1, '\x00') + "a\t\"b\tc\"\t\n\"\"\n"),
  };
}

}  // namespace fuzz
