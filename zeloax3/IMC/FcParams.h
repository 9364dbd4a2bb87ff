#pragma once
// CFcParams: the conversion settings of one camera node (one per node in its thread manager; the
// download channel takes a copy when a conversion opens). The output folder and name are what
// the conversion save stores before it starts; the other fields choose the output file, the AVI
// codec, the cut-out, what is superimposed on each frame and the colour handling. A new record
// holds the initial value of every field. Copying copies every field, texts included.

#include <cstdint>
#include <string>

namespace zeloax3 {

// A begin/end pair of the record; begin 0, end -1 stands for no range.
struct CFcRange {
  std::int32_t begin = 0;
  std::int32_t end = -1;
  bool operator==(const CFcRange&) const = default;
};

struct CFcParams {
  static constexpr std::uint32_t kFourCcDib = 0x20424944;  // "DIB "
  static constexpr std::uint32_t kDefaultColour = 0x808080;

  std::string outputFolder = "nopath";
  std::string outputName = "noname";
  std::string nickname = "Nickname";
  std::string text4;
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  std::uint32_t FcRGBMatrix = 1;
  std::int32_t FcType = 4;  // 4, 7 and 8: the graphics-card conversion
  std::int32_t FcFileType = 0;
  std::uint32_t FcResizeType = 0;
  std::uint32_t colour = kDefaultColour;
  std::uint32_t FcPRate = 0;
  // AVI codec settings.
  std::uint32_t FcAviFcc = kFourCcDib;
  std::int32_t FcAviQuality = 7500;
  std::int32_t FcAviKeyFrm = 15;
  std::int32_t FcAviBPS = 0;
  std::int32_t FcAviState = 0;
  std::uint8_t FcAviSoftMjpg = 0;
  std::int32_t FcAviFpsScale = 1;
  std::int32_t FcAviFpsRate = 30;
  std::uint8_t FcAviVer = 2;
  std::string FcAviCompState;
  // The cut-out rectangle.
  std::uint8_t FcCutSw = 0;
  std::int32_t FcCutX = 0;
  std::int32_t FcCutY = 0;
  std::int32_t FcCutW = 640;
  std::int32_t FcCutH = 480;
  // What is superimposed on each frame.
  std::uint32_t FcSiType = 0;
  std::uint32_t FcSiFrmType = 0;
  std::uint32_t FcSiFontSize = 0;
  std::uint8_t FcSiComment = 0;
  std::int32_t FcSiCommentPos = 4;
  std::uint8_t FcSiID = 0;
  std::uint8_t FcSiScene = 0;
  std::uint8_t FcSiTrg = 0;
  std::uint8_t FcSiTrgTim = 0;
  std::uint8_t FcSiFrame = 0;
  std::uint8_t FcSiName = 0;
  std::uint8_t FcSiCID = 0;
  std::uint8_t FcSiRRate = 0;
  std::uint8_t FcSiShut = 0;
  std::uint8_t FcSiDevType = 0;
  std::uint8_t FcSiEvMark = 1;
  std::uint8_t FcSiT0Mark = 1;
  std::uint32_t FcSiRelTimType = 0;
  std::int32_t value3 = 0;
  // An image from a file.
  std::uint8_t FcSiImgSw = 0;
  std::string FcSiImgFname;
  std::uint32_t FcSiImgSize = 0;
  std::int32_t FcSiImgWS = 78;
  std::int32_t FcSiImgWM = 118;
  std::int32_t FcSiImgWL = 176;
  std::int32_t FcSiImgPos = 4;
  std::int32_t FcSiImgOff = 4;
  std::uint32_t FcConvPps = 0;  // the rate the conversion output's rate object is built with
  std::uint8_t FcTxtOut = 1;
  CFcRange range1;
  CFcRange range2;
};

}  // namespace zeloax3
