// Camera list files: two cameras with every key, a section without keys, numbers beyond 16 bits
// and texts where numbers belong.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("two", "[First]\nDevice=qv5 \nCID=7\nAddress=10.0.0.9\nCmdPort=1\nMcfPort=2\nLivePort=3\n"
                      "[Second]\nDevice=qv8\nCID=8\nAddress=10.0.0.10\n"),
      TextSeed("empty-section", "[Only]\n"),
      TextSeed("odd-values", "[A]\nDevice=qv5 long name\nCID=70000\nCmdPort=-1\nMcfPort=x\nLivePort=\n"),
  };
}
