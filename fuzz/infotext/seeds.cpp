// Information files as the batch library writes them beside its outputs.

#include <vector>

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {
      fuzz::TextSeed("run7_bmp.txt",
                     "; File Information ------------------------\r\n"
                     "File Type : BMP\r\nCID: 1234\r\nType: wk3 \r\nID: 1\r\nFrame_Rate:2000\r\n"
                     "Scene_No.: 3\r\nShutterSpeed: 0.5k\r\nShutterValueNumerator: 1\r\n"
                     "ShutterValueDenominator: 2000\r\nEventFrameList: 10,20\r\nComment: seed\r\n"
                     "TriggerSelect: CENTER\r\nRec_Time: 24/05/06 12:34:56.789\r\n"
                     "Conversion Range : -5 - 4\r\n"),
      fuzz::TextSeed("plain.txt", "Frame_Rate:500\nTriggerSelect: START\nConversion Range : 0 - 9\n"),
  };
}
