// Runs of values as the command channel stores them: the frame-size table and the current size,
// the block count with its blocks, record times and event frames, play and save ranges, the
// attention and the multiple-attention list, file-name and display pieces, for the WK and the
// QV catalogue.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      TextSeed("frame_sizes",
               "L 4004 0 2\n"
               "4003 0 0 2000 ALL ALL 1280 1024 1280 1024\n"
               "4003 0 1 4000 ALL ALL 640 480 640 480\n"
               "2002 0 1 0 4000 ALL 640 480 640 480 0 0 0 0 0 0\n"
               "2503 0 640x480\n2502 0 4000\n2002 0 0\n3002 0 0 0 2000 ALL 1280 1024 1280 1024 0 0 0 0 0 0\n"),
      TextSeed("blocks",
               "3038 0 MULTIM\n3034 0 2\n3035 0 2\n"
               "3015 0 0 24/01/02 03:04:05.000 -100 99 -100 99 0 49 COMP\n"
               "3015 0 1 24/01/02 03:05:05.000 0 199 0 199 0 199 REC\n"
               "3096 0 0 24/01/02 03:04:05.000 000 -100 99 -100 99 0 49 COMP\n"
               "3032 0 EV1 EV2\n"
               "3046 0 0 24/01/02 03:04:05.123456\n3046 0 1 24/01/02 03:05:05.000001\n"
               "3046 0 7 24/01/02 03:06:05.000001\n"
               "P 1 10 20\nS -1 -500 500\nR 1\nR 5\n3012 0 0 -5 5\n3047 0 1 3 4\n"),
      TextSeed("attention",
               "4005 0 0000000000010002,0,5,9,24/01/02 03:04:05.000000,ARM\n"
               "4006 0 2/1,0000000000000002,0,0,24/01/02,VIEW/2,0000000000010000,3,4,24/01/02,REC\n"
               "W\nM\nM READY\nE\nEm\n"),
      TextSeed("pieces",
               "L 1565 0 2\n1565 0 2\n1566 0 1 first\n1566 0 0 second\n1566 0 0 again\n"
               "1615 0 2\n1616 0 0 a\n1616 0 1 b\n1053 0 STOP\n1804 0 ALWAYS\n"
               "1090 4 \n1653 0 \n1673 3 x\n"),
      TextSeed("clear", "3035 0 1\n3015 0 0 24/01/02 03:04:05.000 0 9 0 9 0 9 COMP\nC\n3035 0 0\n3035 10 5\n"),
      TextSeed("qv", "QV\n3035 0 1\n3015 0 0 24/01/02 03:04:05.000 0 9 0 9 0 9 COMP\nR 0\n3038 0 BURST\n"
                     "3096 0 0 x y z w 0 9 0 9 0 9 COMP\n"),
  };
}
