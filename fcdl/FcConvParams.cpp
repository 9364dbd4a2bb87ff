#include "fcdl/FcConvParams.h"

namespace fcdl {

SiSettings SiSettingsOfConv(const FcConvParams& p) {
  SiSettings s;
  s.outputName = p.outputName;
  s.FcFileType = p.FcFileType;
  s.FcSiType = p.FcSiType;
  s.FcSiFrmType = p.FcSiFrmType;
  s.FcSiFontSize = p.FcSiFontSize;
  s.FcSiComment = p.FcSiComment;
  s.FcSiCommentPos = p.FcSiCommentPos;
  s.FcSiID = p.FcSiID;
  s.FcSiScene = p.FcSiScene;
  s.FcSiTrg = p.FcSiTrg;
  s.FcSiTrgTim = p.FcSiTrgTim;
  s.FcSiFrame = p.FcSiFrame;
  s.FcSiName = p.FcSiName;
  s.FcSiCID = p.FcSiCID;
  s.FcSiRRate = p.FcSiRRate;
  s.FcSiShut = p.FcSiShut;
  s.FcSiDevType = p.FcSiDevType;
  s.FcSiImgSw = p.FcSiImgSw;
  s.FcSiImgFname = p.FcSiImgFname;
  s.FcSiImgSize = p.FcSiImgSize;
  s.FcSiImgWS = p.FcSiImgWS;
  s.FcSiImgWM = p.FcSiImgWM;
  s.FcSiImgWL = p.FcSiImgWL;
  s.FcSiImgPos = p.FcSiImgPos;
  s.FcSiImgOff = p.FcSiImgOff;
  s.FcConvPps = p.FcConvPps;
  s.drawAlways = p.drawAlways;
  return s;
}

}  // namespace fcdl
