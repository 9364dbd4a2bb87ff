// Information side files: time zero, range and rate in both spellings of the separators, CR LF
// lines, repeated lines (the last counts) and a rate of 0.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "File T0 : 5\r\nConversion Range : -100 -> 899\r\nFrame_Rate:500\r\nFrame_Rate:250\r\n",
      "File T0: -3\n",
      "Conversion Range: 0 - 10\nFrame_Rate:0\n",
      "Camera: DA-8\nFileT0:12\nConversionRange:1 to 2\nFrame_Rate:1000\nComment: x\n",
      "",
  };
  std::vector<Seed> seeds;
  int i = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("side_" + std::to_string(i++), text));
  return seeds;
}
