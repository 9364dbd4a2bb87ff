// Conversion-parameter files of the batch library: the defaults as written, a range, slots and
// times, a superimposition with its switches and picture.

#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "pkvdconv/ConvParam.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  pkvdconv::CConvParam p;
  const std::string path = fuzz::TempFolder() + "/seed.fcv";
  if (p.Write(path)) seeds.push_back({"defaults.fcv", fuzz::FileBytes(path)});
  seeds.push_back(TextSeed("range.fcv", "[CONV_PARAM]\nBEGIN_FRAME=10\nEND_FRAME=20\nT0_OFFSET=5\nGAIN_SEL=HIGH\n"));
  seeds.push_back(TextSeed("slots.fcv", "[CONV_PARAM]\nBEGIN_FRAME2=10\nEND_FRAME5=20\nBEGIN_TIME1=0.5\n"
                                        "END_TIME16=-1.25\n"));
  seeds.push_back(TextSeed("superimpose.fcv",
                           "[conv_param]\nSI_TYPE=3\nSI_ID=0\nSI_FONTSIZE_TYPE=7\nSI_REC_COMMENT=1\nSI_COMMENT_POS=9\n"
                           "SPI_IMG_SET=1\nSPI_IMG_FILENAME=logo.jpg\nSPI_IMG_SIZE=2\nSPI_IMG_POSITION=0\n"
                           "DSP_EVTMK=\nLUT_SEL=CUSTOM\nCUSTOM_LUT_MIN=12\nWB_RGAIN=1.5\nAVI_FPS_RATE=25\n"));
  return seeds;
}
