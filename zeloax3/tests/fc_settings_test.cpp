// The conversion settings handed to the shared converters, writers and superimposition, and the
// codec texts from the control's string table.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "fcdl/FcConvParams.h"
#include "fcdl/FcDst.h"
#include "zeloax3/FcDL/FcCodecTexts.h"
#include "zeloax3/IMC/FcParams.h"

namespace zeloax3 {
namespace {

// Sets LC_ALL for the scope and restores it.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* value) {
    if (const char* v = std::getenv("LC_ALL")) saved_ = v;
    setenv("LC_ALL", value, 1);
  }
  ~ScopedLocale() {
    if (saved_) setenv("LC_ALL", saved_->c_str(), 1);
    else unsetenv("LC_ALL");
  }

 private:
  std::optional<std::string> saved_;
};

TEST(FcCodecTexts, WritersTakeTheControlsTextsInTheUsersLanguage) {
  InstallFcCodecTexts();
  std::string text;
  {
    ScopedLocale japanese("ja_JP.UTF-8");
    EXPECT_EQ(fcdl::CodecDescription(fcdl::kFourCcDib, text), 1);
    EXPECT_EQ(text, "全フレーム(未圧縮)");
    EXPECT_EQ(fcdl::CodecDescription(fcdl::kFourCcMjpg, text), 1);
    EXPECT_EQ(text, "MJPEG");
  }
  {
    ScopedLocale english("en_US.UTF-8");
    EXPECT_EQ(fcdl::CodecDescription(fcdl::kFourCcDib, text), 1);
    EXPECT_EQ(text, "(uncompress)");
  }
  fcdl::SetFcDstCodecTexts({});
}

CFcParams ChangedParams() {
  CFcParams p;
  p.outputFolder = "/out";
  p.outputName = "shot.avi";
  p.FcType = 7;
  p.FcFileType = 10;
  p.FcResizeType = 2;
  p.FcCutSw = 1, p.FcCutX = 5, p.FcCutY = 6, p.FcCutW = 70, p.FcCutH = 80;
  p.FcTxtOut = 0;
  p.FcAviFcc = 0x47504A4D;
  p.FcAviQuality = 5000;
  p.FcAviKeyFrm = 3;
  p.FcAviBPS = 9000;
  p.FcAviSoftMjpg = 1;
  p.FcAviFpsScale = 2;
  p.FcAviFpsRate = 25;
  p.FcAviCompState = "0A0B";
  p.FcSiType = 3, p.FcSiFrmType = 2, p.FcSiFontSize = 1, p.FcSiComment = 1, p.FcSiCommentPos = 2;
  p.FcSiID = 1, p.FcSiScene = 1, p.FcSiTrg = 1, p.FcSiTrgTim = 1, p.FcSiFrame = 1, p.FcSiName = 1;
  p.FcSiCID = 1, p.FcSiRRate = 1, p.FcSiShut = 1, p.FcSiDevType = 1;
  p.FcSiImgSw = 1, p.FcSiImgFname = "logo.bmp", p.FcSiImgSize = 2;
  p.FcSiImgWS = 10, p.FcSiImgWM = 20, p.FcSiImgWL = 30, p.FcSiImgPos = 1, p.FcSiImgOff = 7;
  p.FcConvPps = 250;
  return p;
}

TEST(FcSettings, ConverterWriterAndSuperimpositionFieldsComeFromTheNodesSettings) {
  const fcdl::FcConvParams c = fcdl::FcConvParamsOf(ChangedParams());
  EXPECT_EQ(c.FcType, 7);
  EXPECT_EQ(c.FcResizeType, 2u);
  EXPECT_EQ(c.FcCutSw, 1);
  EXPECT_EQ(c.FcCutX, 5);
  EXPECT_EQ(c.FcCutY, 6);
  EXPECT_EQ(c.FcCutW, 70);
  EXPECT_EQ(c.FcCutH, 80);
  EXPECT_EQ(c.FcTxtOut, 0);

  const fcdl::FcDstParams d = fcdl::FcDstParamsOf(c);
  EXPECT_EQ(d.outputFolder, "/out");
  EXPECT_EQ(d.outputName, "shot.avi");
  EXPECT_EQ(d.FcFileType, 10);
  EXPECT_EQ(d.FcAviFcc, 0x47504A4Du);
  EXPECT_EQ(d.FcAviQuality, 5000);
  EXPECT_EQ(d.FcAviKeyFrm, 3);
  EXPECT_EQ(d.FcAviBPS, 9000);
  EXPECT_EQ(d.FcAviSoftMjpg, 1);
  EXPECT_EQ(d.FcAviFpsScale, 2);
  EXPECT_EQ(d.FcAviFpsRate, 25);
  EXPECT_EQ(d.FcAviCompState, "0A0B");

  const fcdl::SiSettings s = fcdl::SiSettingsOfConv(c);
  EXPECT_EQ(s.outputName, "shot.avi");
  EXPECT_EQ(s.FcFileType, 10);
  EXPECT_EQ(s.FcSiType, 3u);
  EXPECT_EQ(s.FcSiFrmType, 2u);
  EXPECT_EQ(s.FcSiFontSize, 1u);
  EXPECT_EQ(s.FcSiComment, 1);
  EXPECT_EQ(s.FcSiCommentPos, 2);
  for (auto v : {s.FcSiID, s.FcSiScene, s.FcSiTrg, s.FcSiTrgTim, s.FcSiFrame, s.FcSiName, s.FcSiCID,
                 s.FcSiRRate, s.FcSiShut, s.FcSiDevType, s.FcSiImgSw})
    EXPECT_EQ(v, 1);
  EXPECT_EQ(s.FcSiImgFname, "logo.bmp");
  EXPECT_EQ(s.FcSiImgSize, 2u);
  EXPECT_EQ(s.FcSiImgWS, 10);
  EXPECT_EQ(s.FcSiImgWM, 20);
  EXPECT_EQ(s.FcSiImgWL, 30);
  EXPECT_EQ(s.FcSiImgPos, 1);
  EXPECT_EQ(s.FcSiImgOff, 7);
  EXPECT_EQ(s.FcConvPps, 250u);
  EXPECT_EQ(s.drawAlways, 0);

  // A new record gives the superimposition's own initial values.
  const fcdl::SiSettings fresh = fcdl::SiSettingsOfConv(fcdl::FcConvParamsOf(CFcParams{}));
  const fcdl::SiSettings initial;
  EXPECT_EQ(fresh.outputName, initial.outputName);
  EXPECT_EQ(fresh.FcSiCommentPos, initial.FcSiCommentPos);
  EXPECT_EQ(fresh.FcSiImgWS, initial.FcSiImgWS);
  EXPECT_EQ(fresh.FcSiImgWL, initial.FcSiImgWL);
  EXPECT_EQ(fresh.FcSiImgOff, initial.FcSiImgOff);
}

}  // namespace
}  // namespace zeloax3
