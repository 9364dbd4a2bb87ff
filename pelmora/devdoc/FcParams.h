#pragma once
// The conversion parameter set of a camera document (a download with conversion hands it to
// the camera server's Fc* properties), and the codes of the download output kinds.

#include <array>
#include <cstdint>
#include <string>

#include "pelmora/settings/FcTypeParam.h"

namespace pelmora {

// Download output kinds: 5 is the recorded file, 1 and 11 are AVI outputs, the others image
// sequences.
inline constexpr int kDownloadKindRecordedFile = 5;
// The camera server's file-type code of a download output kind (0 for a kind it has none for).
int FileTypeCodeOfKind(int kind);

// An image kind of the automatic record loop: its extension and its two codes.
struct LoopImageKind {
  std::string extension;  // ".bmp", ".tif", ".jpg", or empty (recorded file)
  int imageType = -1;
  int fileType = 5;
};
LoopImageKind MapImageKind(int kind);

// The application's conversion options that a document's set is filled from.
struct FcOptionSource {
  int conversionType = 4;
  int outputKind = kDownloadKindRecordedFile;
  int playRate = 0;
  FCTypeParam typeRecord;
  int siType = 0;
  int siFrameType = 0;
  int siComment = 0;
  int siCommentPos = 4;
  std::array<uint8_t, 10> siItems{};  // ID .. device type
  uint8_t siIrigLock = 0;
  int siImageSwitch = 0;
  std::string siImageFile;
  int siImageSize = 0;
  int siImageWidthS = 78, siImageWidthM = 118, siImageWidthL = 176;
  int siImagePos = 4, siImageOffset = 4;
};

class CFcParams {
 public:
  CFcParams() = default;
  virtual ~CFcParams() = default;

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
  int32_t resizeType = 0;    // FcResizeType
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
