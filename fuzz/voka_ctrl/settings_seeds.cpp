// A settings file as the controller writes it, and hand-made files with the keys that are read
// with rules of their own: selections, denominators, paint values, trigger times, ranges.

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "voka_ctrl/SettingsFile.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  voka_ctrl::CV4Settings s;
  s.cinfo[44] = 0x12;
  s.drpId = 4;
  s.plyBeg = s.saveBeg = 10;
  s.plyEnd = s.saveEnd = 30;
  s.rec.SelectFrameRate("60");
  s.rec.SelectShutter("100");
  s.rec.comment = "written by the controller";
  s.rec.PutSetdWord(voka_ctrl::Setd::kRedPaint, 0xFFFF);
  const uint8_t when[7] = {0x07, 0xDC, 9, 5, 14, 28, 34};
  std::copy(when, when + 7, s.play.image.begin() + voka_ctrl::FrameHead::kTriggerDate);
  const std::string path =
      voka_ctrl::CV4WIniFile(voka_ctrl::SettingsFolders{fuzz::TempFolder(), ""}).SaveCamera(s);
  return {
      {"written.ini", FileBytes(path)},
      TextSeed("selections.ini",
               "[REC]\nTRG_SEL=-5\nCUR_FRTSEL=1500000\nCUR_SHTSEL=CUSTOM\nSHCUST_EXPTIM=-1\n"
               "GALOW_COEFDENO=0\nGANOR_COEFNUME=70000\nCUR_GASEL=+6db\nR_PAINT=-129\n"
               "[PLAY]\nTRG_SEL=3\nTRG_CUSTOM=65535\nTRGTIME=99999/99/99 99:99:99\n"),
      TextSeed("ranges.ini", "[GEN]\nPLY_BEG=119\nPLY_END=0\nSAVE_BEG=-1\nSAVE_END=200\nDRP_ID=999\n"),
      TextSeed("times.ini", "[PLAY]\nTRGTIME=2012/9/5\nCOMMENT=\"quoted\"\n[PLAY]\nTRGTIME=1/2/3 4:5:6\n"),
  };
}
