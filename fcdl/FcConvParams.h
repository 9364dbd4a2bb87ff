#pragma once
// The node's conversion settings as a recorded-file converter reads them: a copy taken when a
// conversion opens (the converter keeps its own). Field names are the control's property names
// and the initial values those of a new parameter set, so FcConvParamsOf copies any settings
// record that carries the same names (the V3 control's CFcParams).
//
// The writer, superimposition and information-text records of the shared layer are derived
// from it (FcDstParamsOf, SiSettingsOfConv, TextParamsOf).

#include <cstdint>
#include <string>

#include "fcdl/FcDstParams.h"
#include "fcdl/SiSettings.h"
#include "fcdl/TextSources.h"

namespace fcdl {

struct FcConvParams {
  std::string outputFolder = "nopath";
  std::string outputName = "noname";
  uint32_t FcRGBMatrix = 1;
  int32_t FcType = 4;  // conversion type: 4, 7, 8 graphics card; others processor
  int32_t FcFileType = 0;
  uint32_t FcResizeType = 0;  // 0 full, 1 half, 2 quarter
  uint32_t FcPRate = 0;
  // AVI codec settings.
  uint32_t FcAviFcc = kFourCcDib;
  int32_t FcAviQuality = 7500;
  int32_t FcAviKeyFrm = 15;
  int32_t FcAviBPS = 0;
  uint8_t FcAviSoftMjpg = 0;
  int32_t FcAviFpsScale = 1;
  int32_t FcAviFpsRate = 30;
  std::string FcAviCompState;
  // The cut-out rectangle, in pixels of the developed frame.
  uint8_t FcCutSw = 0;
  int32_t FcCutX = 0;
  int32_t FcCutY = 0;
  int32_t FcCutW = 640;
  int32_t FcCutH = 480;
  // Superimposition.
  uint32_t FcSiType = 0;
  uint32_t FcSiFrmType = 0;
  uint32_t FcSiFontSize = 0;
  uint8_t FcSiComment = 0;
  int32_t FcSiCommentPos = 4;
  uint8_t FcSiID = 0;
  uint8_t FcSiScene = 0;
  uint8_t FcSiTrg = 0;
  uint8_t FcSiTrgTim = 0;
  uint8_t FcSiFrame = 0;
  uint8_t FcSiName = 0;
  uint8_t FcSiCID = 0;
  uint8_t FcSiRRate = 0;
  uint8_t FcSiShut = 0;
  uint8_t FcSiDevType = 0;
  uint8_t FcSiImgSw = 0;
  std::string FcSiImgFname;
  uint32_t FcSiImgSize = 0;
  int32_t FcSiImgWS = 78;
  int32_t FcSiImgWM = 118;
  int32_t FcSiImgWL = 176;
  int32_t FcSiImgPos = 4;
  int32_t FcSiImgOff = 4;
  uint32_t FcConvPps = 0;  // output frames per second, 0 as recorded
  uint8_t FcTxtOut = 1;    // the information text beside the output
  int32_t drawAlways = 0;  // the further drawing switch (no property sets it)
};

template <class P>
FcConvParams FcConvParamsOf(const P& p) {
  FcConvParams c;
  c.outputFolder = p.outputFolder;
  c.outputName = p.outputName;
  c.FcRGBMatrix = static_cast<uint32_t>(p.FcRGBMatrix);
  c.FcType = static_cast<int32_t>(p.FcType);
  c.FcFileType = static_cast<int32_t>(p.FcFileType);
  c.FcResizeType = static_cast<uint32_t>(p.FcResizeType);
  c.FcPRate = static_cast<uint32_t>(p.FcPRate);
  c.FcAviFcc = static_cast<uint32_t>(p.FcAviFcc);
  c.FcAviQuality = static_cast<int32_t>(p.FcAviQuality);
  c.FcAviKeyFrm = static_cast<int32_t>(p.FcAviKeyFrm);
  c.FcAviBPS = static_cast<int32_t>(p.FcAviBPS);
  c.FcAviSoftMjpg = static_cast<uint8_t>(p.FcAviSoftMjpg);
  c.FcAviFpsScale = static_cast<int32_t>(p.FcAviFpsScale);
  c.FcAviFpsRate = static_cast<int32_t>(p.FcAviFpsRate);
  c.FcAviCompState = p.FcAviCompState;
  c.FcCutSw = static_cast<uint8_t>(p.FcCutSw);
  c.FcCutX = static_cast<int32_t>(p.FcCutX);
  c.FcCutY = static_cast<int32_t>(p.FcCutY);
  c.FcCutW = static_cast<int32_t>(p.FcCutW);
  c.FcCutH = static_cast<int32_t>(p.FcCutH);
  c.FcSiType = static_cast<uint32_t>(p.FcSiType);
  c.FcSiFrmType = static_cast<uint32_t>(p.FcSiFrmType);
  c.FcSiFontSize = static_cast<uint32_t>(p.FcSiFontSize);
  c.FcSiComment = static_cast<uint8_t>(p.FcSiComment);
  c.FcSiCommentPos = static_cast<int32_t>(p.FcSiCommentPos);
  c.FcSiID = static_cast<uint8_t>(p.FcSiID);
  c.FcSiScene = static_cast<uint8_t>(p.FcSiScene);
  c.FcSiTrg = static_cast<uint8_t>(p.FcSiTrg);
  c.FcSiTrgTim = static_cast<uint8_t>(p.FcSiTrgTim);
  c.FcSiFrame = static_cast<uint8_t>(p.FcSiFrame);
  c.FcSiName = static_cast<uint8_t>(p.FcSiName);
  c.FcSiCID = static_cast<uint8_t>(p.FcSiCID);
  c.FcSiRRate = static_cast<uint8_t>(p.FcSiRRate);
  c.FcSiShut = static_cast<uint8_t>(p.FcSiShut);
  c.FcSiDevType = static_cast<uint8_t>(p.FcSiDevType);
  c.FcSiImgSw = static_cast<uint8_t>(p.FcSiImgSw);
  c.FcSiImgFname = p.FcSiImgFname;
  c.FcSiImgSize = static_cast<uint32_t>(p.FcSiImgSize);
  c.FcSiImgWS = static_cast<int32_t>(p.FcSiImgWS);
  c.FcSiImgWM = static_cast<int32_t>(p.FcSiImgWM);
  c.FcSiImgWL = static_cast<int32_t>(p.FcSiImgWL);
  c.FcSiImgPos = static_cast<int32_t>(p.FcSiImgPos);
  c.FcSiImgOff = static_cast<int32_t>(p.FcSiImgOff);
  c.FcConvPps = static_cast<uint32_t>(p.FcConvPps);
  c.FcTxtOut = static_cast<uint8_t>(p.FcTxtOut);
  return c;
}

// The superimposition's fields of the settings.
SiSettings SiSettingsOfConv(const FcConvParams& p);

}  // namespace fcdl
