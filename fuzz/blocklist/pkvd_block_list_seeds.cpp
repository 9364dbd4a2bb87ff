// What the conversion server tells of recordings of several families: a one-block recording
// without a block text, several blocks of a WK camera, a burst recording, a damaged date.

#include <vector>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      fuzz::TextSeed("jd-single", "jd4\n0\n1\n0\n\n-100\n199\n2009/10/11 12:34:56 789 420 0\n0\n0"),
      fuzz::TextSeed("wk-blocks", "wk3\n1\n2\n0\n\n0\n9\n2009/10/11 12:34:56 789 420 0\n"
                                  "2/0 091011123456 789 420 0..9/3 091011123456 789 420 0..9\n"
                                  "2/0 091011123456 789 420 2..7"),
      fuzz::TextSeed("qv-burst", "qv8\n0\n3\n4\nBURST\n0\n4\n2015/06/01 12:00:00 000 300 000\n0\n"
                                 "3/0 150601120000 000 300 000 -10..9/1 150601120005 123 456 700 0..4"),
      fuzz::TextSeed("bad-date", "voka\n1\n1\n0\n\n0\n99\n2009/13/40 99:00:00 0 0 0\n\n"),
  };
}
