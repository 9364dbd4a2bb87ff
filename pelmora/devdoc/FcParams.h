#pragma once
// The codes of the download output kinds and the application's conversion options a camera
// document's conversion parameter set (CFcParams, shared with the camera controllers) is filled
// from.

#include <array>
#include <cstdint>
#include <string>

#include "common/camctl/FcParams.h"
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

}  // namespace pelmora
