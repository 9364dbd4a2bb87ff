// Property texts: typed entries, several sections, lines the reader skips.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("typed.txt", "[USER_INFO]\r\nCOMMENT=s:a:b\\nc\r\n[B]\r\nN=l:-12\r\nD=d:0.500000\r\n"),
      TextSeed("skipped.txt", "junk\r\n[EMPTY]\r\n[A]\r\n=s:x\r\nNOEQ\r\nK=\r\nK=s:first\r\nK=s:second\n"),
  };
}
