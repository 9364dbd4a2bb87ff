// Conversion-parameter texts: every key in its form, gain and LUT words, CR LF lines, repeated
// keys whose first line of the right form counts, and absent values.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "CONVERT_TYPE=2\nRESIZE_SEL=1\nCUT_SEL=1\nCRECT_X=16\nCRECT_Y=8\nCRECT_H=480\nCRECT_W=640\n"
      "CONVERT_ANGLE=90\nTB_REVERS=1\nLR_REVERS=0\nGAIN_SEL=NORMAL\nGAMMA_SEL=1\nENH_SEL=2\nKNEE=1\n"
      "LPF_ENB=1\nCHROMA=100\nCHGAIN_NUM=3\nCHGAIN_DENOM=4\nHUE=-10\nCONTRAST=20\nBRIGHTNESS=-5\n"
      "WB_SEL=0\nINPUT_BLACK_LEVEL=64\nCUSTOM_LUT_MIN=10\nCUSTOM_LUT_MAX=240\nCUSTOM_LUT_GAMMA=22\n"
      "RGB_MATRIX=1\nWB_RGAIN=1.25\nWB_BGAIN=0.75\nWB_GGAIN=1.0\nWB_YRGAIN=2.5\nWB_YBGAIN=.5\n"
      "WB_YGGAIN=1.\nLUT_SEL=CUSTOM\n",
      "WB_SEL=5\r\nWB_RGAIN=1.5\r\nGAIN_SEL=HIGH\r\nLUT_SEL=NORMAL\r\nRGB_MATRIX=-1\r\nRGB_MATRIX=3\r\n",
      "GAIN_SEL=12\nKNEE=\nHUE=-32768\nCONTRAST=32767\nLUT_SEL=OTHER\nCUT_SEL=0\n",
      "CUT_SEL=2\nCRECT_X=-100\nCRECT_Y=0\nCRECT_W=32767\nCRECT_H=1\nRESIZE_SEL=0",
      "",
  };
  std::vector<Seed> seeds;
  int i = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("fcv_" + std::to_string(i++), text));
  return seeds;
}
