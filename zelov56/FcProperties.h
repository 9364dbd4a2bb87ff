#pragma once
// The 48 conversion-setting properties of the control (dispatch ids 25 to 72), each over a field
// of the control's CFcParams: P(dispid, property, automation type, field, kind). Kinds:
//   Plain    the value is stored converted to the field's type; the getter returns the field
//            narrowed to the property's type (16 bits, or the low byte of a byte property);
//   Bool     true when the value is not 0; the getter returns 1 or 0;
//   LowByte  the byte goes into the field's low byte;
//   Device   FcType: 4, 7 and 8 only when the graphics-card check finds a device.
// The two text properties (FcSiImgFname, put only; FcAviCompState) are declared apart.

#define ZELOV6_FC_PROPERTIES(P)                                  \
  P(25, FcPRate, uint32_t, FcPRate, Plain)                       \
  P(26, FcType, int16_t, FcType, Device)                         \
  P(27, FcFileType, int16_t, FcFileType, Plain)                  \
  P(28, FcAviFcc, uint32_t, FcAviFcc, Plain)                     \
  P(29, FcAviQuality, int32_t, FcAviQuality, Plain)              \
  P(30, FcAviKeyFrm, int32_t, FcAviKeyFrm, Plain)                \
  P(31, FcAviBPS, int32_t, FcAviBPS, Plain)                      \
  P(32, FcAviState, int32_t, FcAviState, Plain)                  \
  P(33, FcAviSoftMjpg, int32_t, FcAviSoftMjpg, Bool)             \
  P(34, FcAviFpsScale, int32_t, FcAviFpsScale, Plain)            \
  P(35, FcAviFpsRate, int32_t, FcAviFpsRate, Plain)              \
  P(36, FcAviVer, uint8_t, FcAviVer, LowByte)                    \
  P(37, FcResizeType, uint8_t, FcResizeType, Plain)              \
  P(38, FcCutSw, int32_t, FcCutSw, Bool)                         \
  P(39, FcCutX, int32_t, FcCutX, Plain)                          \
  P(40, FcCutY, int32_t, FcCutY, Plain)                          \
  P(41, FcCutW, int32_t, FcCutW, Plain)                          \
  P(42, FcCutH, int32_t, FcCutH, Plain)                          \
  P(43, FcSiType, uint8_t, FcSiType, Plain)                      \
  P(44, FcSiFrmType, uint8_t, FcSiFrmType, Plain)                \
  P(45, FcSiFontSize, uint8_t, FcSiFontSize, Plain)              \
  P(46, FcSiComment, int32_t, FcSiComment, Bool)                 \
  P(47, FcSiCommentPos, int32_t, FcSiCommentPos, Plain)          \
  P(48, FcSiImgSw, int32_t, FcSiImgSw, Bool)                     \
  P(49, FcSiImgSize, uint8_t, FcSiImgSize, Plain)                \
  P(50, FcSiImgWS, int32_t, FcSiImgWS, Plain)                    \
  P(51, FcSiImgWM, int32_t, FcSiImgWM, Plain)                    \
  P(52, FcSiImgPos, int32_t, FcSiImgPos, Plain)                  \
  P(53, FcSiImgOff, int32_t, FcSiImgOff, Plain)                  \
  P(54, FcSiID, int32_t, FcSiID, Bool)                           \
  P(55, FcSiScene, int32_t, FcSiScene, Bool)                     \
  P(56, FcSiTrg, int32_t, FcSiTrg, Bool)                         \
  P(57, FcSiTrgTim, int32_t, FcSiTrgTim, Bool)                   \
  P(58, FcSiFrame, int32_t, FcSiFrame, Bool)                     \
  P(59, FcSiName, int32_t, FcSiName, Bool)                       \
  P(60, FcSiCID, int32_t, FcSiCID, Bool)                         \
  P(61, FcSiRRate, int32_t, FcSiRRate, Bool)                     \
  P(62, FcSiShut, int32_t, FcSiShut, Bool)                       \
  P(63, FcSiDevType, int32_t, FcSiDevType, Bool)                 \
  P(64, FcSiEvMark, int32_t, FcSiEvMark, Bool)                   \
  P(65, FcSiT0Mark, int32_t, FcSiT0Mark, Bool)                   \
  P(66, FcSiIrigLockEV2, int32_t, FcSiIrigLockEV2, Bool)         \
  P(67, FcSiRelTimType, uint8_t, FcSiRelTimType, Plain)          \
  P(69, FcSiImgWL, int32_t, FcSiImgWL, Plain)                    \
  P(71, FcConvPps, uint32_t, FcConvPps, Plain)                   \
  P(72, FcTxtOut, int32_t, FcTxtOut, Bool)

inline constexpr int kDispidFcSiImgFname = 68;
inline constexpr int kDispidFcAviCompState = 70;
