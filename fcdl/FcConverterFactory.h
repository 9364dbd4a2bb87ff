#pragma once
// The converter of a conversion while downloading, chosen by the camera's device-type code and
// the node's conversion type (FcType). The code is compared as a whole text after blanks are
// trimmed and letters lowered ("jd3 " and "JD3" are "jd3"; "jd3x" is no code of the table):
//
//   codes                                  model    FcType 4, 7, 8   other FcType
//   jd3 jd3r jdr3 jdr4 jdr5 jhr5           T3       T3FcGPU          T3FcSDC
//   jdt4 jdt5                              T4       T4FcGPU          T4FcSDC
//   jd6 jdr6 jhr6                          Jd6K     Jd6KFcGPU        Jd6KFcSDC
//   jdu5 jhu5                              Zr5Qs    Zr5QsFcGPU       Zr5QsFcSDC
//   jdp5 jhp5                              JdPen    JdPenFcSDC (the download's FcType becomes 2)
//   jdq5 jhq5                              Zr5Qn3   Zr5Qn3FcGPU      ZR5Qn3FcSDC
//   jd4, any other                         none: error 204
//
// The angle and mirror setting are the node's (parameters 1076 and 5012) as they stand: with a
// mirror setting of 1 or 2 an angle of 90 becomes 270 and 270 becomes 90 here, once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fcdl/FcConvParams.h"
#include "fcdl/PkvFcBase.h"

namespace fcdl {

// The camera has no converter.
inline constexpr int kFcNoConverterError = 204;

enum class FcModel { None, T3, T4, Jd6K, Zr5Qs, Zr5Qn3, JdPen };

// The model group of a device-type code (trimmed, any case); None outside the table.
FcModel FcModelOf(std::string_view deviceType);
// Conversion types 4, 7 and 8 develop on the graphics card.
bool IsGpuFcType(int32_t fcType);
// The angle the converter is built with for the node's angle and mirror setting.
int16_t FcConverterAngle(int16_t angle, int16_t flip);

// What a device-type code and the node's settings choose, before anything is built: the
// download channel logs and checks it, CreateFcConverter builds from it.
struct FcConverterChoice {
  std::string code;           // the device-type code, trimmed and lower case
  FcModel model = FcModel::None;
  bool gpu = false;           // the model's graphics-card converter
  std::string className;      // "T3FcSDC", ...; empty for None
  int32_t downloadFcType = 0;  // the conversion type the download keeps (2 for a pen model on the card)
  int16_t nodeAngle = 0;      // the node's angle and mirror setting as they stand
  int16_t flip = 0;
  int16_t angle = 0;          // the angle the converter is built with (FcConverterAngle)
};
FcConverterChoice ChooseFcConverter(std::string_view deviceType, int32_t fcType, int16_t angle, int16_t flip);

struct FcConverterMade {
  std::unique_ptr<CPkvFcBase> converter;  // null with an error
  int error = 0;                          // kFcNoConverterError without a converter
  std::string message;                    // "<code>Create FC failed. unknown device." with the error
  std::string className;                  // "T3FcSDC", ...; empty without a converter
  int32_t downloadFcType = 0;             // the conversion type the download keeps (2 for a pen model on the card)
};

// Builds the converter (nothing is loaded or started before Prepare). Never throws for an
// unknown code; an allocation failure of the model's frame buffer passes on as ulvoException.
FcConverterMade CreateFcConverter(std::string_view deviceType, const FcConvParams& params, int16_t angle,
                                  int16_t flip);

}  // namespace fcdl
