#pragma once
// The conversion parameter set of a camera document: what a download with conversion hands to
// the camera server's Fc* properties (CZeloManageBase::SetConversion). The camera documents fill
// it from the application's conversion options; those loaders live with the documents.

#include <array>
#include <cstdint>
#include <string>

namespace pelmora {

struct FcOptionSource;
struct FCTypeParam;

class CFcParams {
 public:
  CFcParams() = default;
  virtual ~CFcParams() = default;

  // Defined by the camera documents, which own the option records.
  void LoadFromOptions(const FcOptionSource& options, int fontSize);
  void LoadFromConversionType(const FCTypeParam& type, int playRate);
  void SetTextOutput(int value) { textOutput = value; }

  std::string outputPath = "nopath";
  std::string outputName = "noname";
  std::string nickname = "Nickname";
  std::string text4;
  int32_t value1 = 0, value2 = 0, value3 = 1;
  int32_t convType = 4;      // FcType
  int32_t fileType = 0;      // FcFileType
  int32_t resizeType = 0;    // FcResizeType (its low byte is sent)
  uint32_t colour = 0x808080;
  int32_t playRate = 0;      // FcPRate
  uint32_t aviFourcc = 0x20424944;  // "DIB " (FcAviFcc)
  int32_t aviQuality = 7500;
  int32_t aviKeyFrame = 15;
  int32_t aviBytesPerSecond = 0;
  int32_t aviState = 0;
  int32_t aviSoftMjpeg = 0;
  int32_t aviFpsScale = 1;
  int32_t aviFpsRate = 30;
  int32_t aviVersion = 2;
  std::string aviCompState;
  int32_t cutSwitch = 0, cutX = 0, cutY = 0, cutWidth = 640, cutHeight = 480;
  uint8_t siType = 0, siFrameType = 0, siFontSize = 0, siComment = 0;
  int32_t siCommentPos = 4;
  // FcSiID, Scene, Trg, TrgTim, Frame, Name, CID, RRate, Shut, DevType, EvMark, T0Mark,
  // IrigLockEV2.
  std::array<uint8_t, 13> siItems{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
  int32_t siImageSwitch = 0;
  std::string siImageFile;
  int32_t siImageSize = 0;
  int32_t siImageWidthS = 78, siImageWidthM = 118, siImageWidthL = 176;
  int32_t siImagePos = 4, siImageOffset = 4;
  int32_t convPps = 0;      // FcConvPps
  int32_t textOutput = 1;   // FcTxtOut
  int32_t further[4] = {0, -1, 0, -1};
};

}  // namespace pelmora
