#pragma once
// The VOKA Eye's data blocks as the camera sends them (values least significant byte first,
// except the trigger year, which is stored most significant byte first): their sizes and the
// byte offsets of the fields the controller reads and keeps.

#include <cstddef>
#include <cstdint>

namespace voka_ctrl {

// Block sizes.
inline constexpr size_t kCinBytes = 64;             // camera information, CIN_DATA
inline constexpr size_t kSetBytes = 868;            // camera settings, SET_DATA
inline constexpr size_t kDefBytes = 552;            // defect list, DEF_DATA
inline constexpr size_t kImageBytes = 892160;       // a live or frame image, FIT_08_M / FIT_08_I
inline constexpr size_t kFrameRecordBytes = 594800; // a raw or black frame record
inline constexpr size_t kAplBytes = 360;            // the application record of a save

// The camera memory: frames 0 to 119.
inline constexpr int kMemoryFrames = 120;
inline constexpr int kLastMemoryFrame = kMemoryFrames - 1;

namespace Cinfo {
inline constexpr size_t kColourFilter = 24, kVideoOut = 30, kIpAddress = 36, kNetMask = 40;
inline constexpr size_t kMac = 44, kMacBytes = 6, kFirmware1 = 52, kFirmware2 = 54;
}  // namespace Cinfo

namespace Setd {
inline constexpr size_t kRedGain = 26, kGreenGain = 28, kBlueGain = 30, kHEnhancement = 46;
inline constexpr size_t kPaintMode = 32, kRedPaint = 34, kBluePaint = 36, kPedestalMode = 38;
inline constexpr size_t kPedestalLevel = 40, kGammaMode = 42, kDetailMode = 44, kMaskMode = 50;
inline constexpr size_t kMaskCoefficient1 = 52;  // six 16-bit coefficients
inline constexpr size_t kWhiteClipMode = 64, kRedWhiteClip = 66, kGreenWhiteClip = 68,
                        kBlueWhiteClip = 70;
inline constexpr size_t kHeadBlock = 16;         // the 64 bytes a recorded file keeps
inline constexpr size_t kCalibration = 80;       // the correction tables
}  // namespace Setd

// The parameter header that begins a frame image and a frame record.
namespace FrameHead {
inline constexpr size_t kHead = 16, kHeadBytes = 16;  // width at +8, height at +10
inline constexpr size_t kWidth = 24, kHeight = 26;
inline constexpr size_t kInfo = 32, kInfoBytes = 56;
inline constexpr size_t kFrameRate = 42, kCustomShutter = 44, kShutter1 = 46, kShutter2 = 48,
                        kShutter3 = 50;
inline constexpr size_t kTriggerFrame = 62;    // camera numbering (12 above the controller's)
inline constexpr size_t kTriggerDate = 64;     // year (most significant byte first), month, day
inline constexpr size_t kTriggerTime = 68;     // hour, minute, second, 0
inline constexpr size_t kGainSelect = 72;      // 32-bit
inline constexpr size_t kTriggerDelay = 80;    // seconds, ms, us, hundreds of ns (16-bit each)
inline constexpr size_t kSamples = 96;         // 16-bit samples of a frame record
}  // namespace FrameHead

inline uint16_t Le16(const uint8_t* b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
inline uint32_t Le32(const uint8_t* b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}
inline void PutLe16(uint8_t* b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLe32(uint8_t* b, size_t at, uint32_t v) {
  PutLe16(b, at, v);
  PutLe16(b, at + 2, v >> 16);
}
inline void PutBe16(uint8_t* b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}
inline void PutBe32(uint8_t* b, size_t at, uint32_t v) {
  PutBe16(b, at, v >> 16);
  PutBe16(b, at + 2, v);
}
inline void PutBe64(uint8_t* b, size_t at, uint64_t v) {
  PutBe32(b, at, static_cast<uint32_t>(v >> 32));
  PutBe32(b, at + 4, static_cast<uint32_t>(v));
}
inline uint32_t Be32(const uint8_t* b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

}  // namespace voka_ctrl
