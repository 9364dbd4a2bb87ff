// FcParams.ini files: every section with values in and out of their ranges, CR LF lines, and a
// file of the keys the loader does not read.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  const char* const texts[] = {
      "[FcParam]\nAngl=90\nFC_Type=5\nOF_Type=10\nRS_Type=1\nPT_Rate=2\n"
      "[AviParam]\nFCC=1196444237\nQuality=9000\nKeyFrame=10\nBPS=24\nState=1\nSoftMJpg=7\n"
      "FpsScale=1\nFpsRate=60\nVersion=1\n"
      "[CutParam]\nSW=3\nOffsetX=4\nOffsetXY=12\nWidth=320\nHight=200\n"
      "[SpiParam]\nType=2\nFrmType=1\nFontSize=3\nPosComment=3\nReltimType=1\nSW_Comment=1\n"
      "SW_ID=1\nSW_Scene=0\nSW_Trg=1\nSW_TrgTim=1\nSW_Frame=1\nSW_Name=1\nSW_CID=1\nSW_RRate=1\n"
      "SW_Shut=1\nSW_DevType=1\nSW_EvMark=1\nSW_T0Mark=1\nSW_IrigLockEv2=1\n"
      "[SpiImg]\nSPI_IMG_FILENAME=logo.bmp\nSPI_IMG_SET=1\nSPI_IMG_SIZE=2\nSPI_IMG_POSITION=3\n"
      "SPI_IMG_CORNOR_PT=8\nSPI_IMG_S_WIDTH=80\nSPI_IMG_M_WIDTH=120\nSPI_IMG_L_WIDTH=180\n",
      "[SpiImg]\r\nSPI_IMG_POSITION=7\r\nSPI_IMG_SIZE=9\r\nSPI_IMG_S_WIDTH=1\r\nSPI_IMG_M_WIDTH=-5\r\n"
      "[CutParam]\r\nWidth=-1\r\nHight=99999999999\r\n",
      "[FcParam]\nSavePath=/x\nSaveName=y\nConvPps=3\nTxtOut=0\n[AviParam]\nCompState=abc\n",
      "",
  };
  std::vector<Seed> seeds;
  int i = 0;
  for (const char* text : texts) seeds.push_back(TextSeed("fcparams_" + std::to_string(i++), text));
  return seeds;
}
