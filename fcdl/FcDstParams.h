#pragma once
// The fields of a node's conversion settings that the output writers read. The control fills
// it from its own settings record with FcDstParamsOf, which copies the fields of the same
// names.

#include <cstdint>
#include <string>

namespace fcdl {

inline constexpr uint32_t kFourCcDib = 0x20424944;   // "DIB "
inline constexpr uint32_t kFourCcMjpg = 0x47504A4D;  // "MJPG"

struct FcDstParams {
  std::string outputFolder;
  std::string outputName;
  int32_t FcFileType = 0;
  uint32_t FcAviFcc = kFourCcDib;
  int32_t FcAviQuality = 7500;
  int32_t FcAviKeyFrm = 15;
  int32_t FcAviBPS = 0;
  uint8_t FcAviSoftMjpg = 0;
  int32_t FcAviFpsScale = 1;
  int32_t FcAviFpsRate = 30;
  std::string FcAviCompState;  // the compressor's state as hexadecimal text
};

template <class Settings>
FcDstParams FcDstParamsOf(const Settings& s) {
  FcDstParams p;
  p.outputFolder = s.outputFolder;
  p.outputName = s.outputName;
  p.FcFileType = static_cast<int32_t>(s.FcFileType);
  p.FcAviFcc = static_cast<uint32_t>(s.FcAviFcc);
  p.FcAviQuality = static_cast<int32_t>(s.FcAviQuality);
  p.FcAviKeyFrm = static_cast<int32_t>(s.FcAviKeyFrm);
  p.FcAviBPS = static_cast<int32_t>(s.FcAviBPS);
  p.FcAviSoftMjpg = static_cast<uint8_t>(s.FcAviSoftMjpg);
  p.FcAviFpsScale = static_cast<int32_t>(s.FcAviFpsScale);
  p.FcAviFpsRate = static_cast<int32_t>(s.FcAviFpsRate);
  p.FcAviCompState = s.FcAviCompState;
  return p;
}

}  // namespace fcdl
