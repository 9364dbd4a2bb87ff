#pragma once
// The request engine's result kinds, as its callers and the camera controller's error events
// carry them (a camera's own refusal codes are the other values).

namespace telgar::SdkCodes {
inline constexpr int kArgument = -1;
inline constexpr int kMode = -2;
inline constexpr int kTimeout = -4;
inline constexpr int kAbandoned = -5;
inline constexpr int kNoHostAddress = -6;
inline constexpr int kSerial = -100;
inline constexpr int kTcp = -300;
inline constexpr int kTelegram = -400;
}  // namespace telgar::SdkCodes
