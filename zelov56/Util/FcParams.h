#pragma once
// The conversion settings of a download with conversion and of frame access: the control keeps
// one record for its properties and hands a copy to the node when such a job begins.

#include <cstdint>
#include <string>

namespace zelov56 {

class CFcParams {
 public:
  virtual ~CFcParams() = default;

  std::string savePath = "nopath";
  std::string saveName = "noname";
  std::string nickname = "nickname";
  int32_t angle = 0;
  int32_t further = 1;
  int32_t FcType = 4;
  int32_t FcFileType = 0;
  int32_t FcResizeType = 0;
  uint32_t FcPRate = 0;
  uint32_t FcAviFcc = 541215044;  // "DIB "
  int32_t FcAviQuality = 7500;
  int32_t FcAviKeyFrm = 15;
  int32_t FcAviBPS = 0;
  int32_t FcAviState = 0;
  uint32_t FcAviSoftMjpg = 0;
  int32_t FcAviFpsScale = 1;
  int32_t FcAviFpsRate = 30;
  uint32_t FcAviVer = 2;
  std::string FcAviCompState;
  uint8_t FcCutSw = 0;
  int32_t FcCutX = 0;
  int32_t FcCutY = 0;
  int32_t FcCutW = 640;
  int32_t FcCutH = 480;
  uint32_t FcSiType = 0;
  uint32_t FcSiFrmType = 0;
  uint32_t FcSiFontSize = 0;
  uint8_t FcSiComment = 0;
  int32_t FcSiCommentPos = 4;
  uint8_t FcSiID = 0, FcSiScene = 0, FcSiTrg = 0, FcSiTrgTim = 0, FcSiFrame = 0, FcSiName = 0,
          FcSiCID = 0, FcSiRRate = 0, FcSiShut = 0, FcSiDevType = 0, FcSiEvMark = 0,
          FcSiT0Mark = 0, FcSiIrigLockEV2 = 0;
  uint32_t FcSiRelTimType = 0;
  uint8_t FcSiImgSw = 0;
  std::string FcSiImgFname;
  uint32_t FcSiImgSize = 0;
  int32_t FcSiImgWS = 78;
  int32_t FcSiImgWM = 118;
  int32_t FcSiImgWL = 176;
  int32_t FcSiImgPos = 4;
  int32_t FcSiImgOff = 4;
  uint32_t FcConvPps = 0;
  uint8_t FcTxtOut = 1;

  // Reads "FcParams.ini" of `folder` (with its trailing '/'); missing keys and a missing file
  // give the built-in defaults.
  void LoadIni(const std::string& folder);
};

}  // namespace zelov56
