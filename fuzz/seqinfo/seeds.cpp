// Information files of sequences as the writers leave them beside their outputs.

#include <vector>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      fuzz::TextSeed("run7_bmp.txt",
                     "Frame_Rate:2000\r\nType: wk3 \r\nRec Trigger Mode: CENTER\r\nRec_Time: 24/05/06 12:34:56.789\r\n"
                     "Blocks : 2\r\nBlockInfo: 0 -10 9\r\nBlockInfo: 1 0 4\r\nTriggerSelect: START\r\n"
                     "ESTMode: EST2\r\nEventFrameList: 100 300\r\nConversion Range : 0 -> 500\r\n"
                     "File Information\r\nFile Type: BMP\r\nFile T0 : 0\r\nCONVERT_ANGLE=180\r\n"),
      fuzz::TextSeed("rate-only.txt", "FRAME_RATE=500\nBlockInfoUS: 0 0 99\n"),
  };
}
