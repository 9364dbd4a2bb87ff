#pragma once
// Which recorded-file converter the download channel makes for a conversion: by the camera's
// device-type code (trimmed, lower case) and the conversion type. Types 4, 7 and 8 develop on
// the graphics card, every other type on the processor; the pen models convert on the processor
// only and turn the conversion type into 2.

#include <cstdint>
#include <string>
#include <string_view>

namespace zeloax3 {

// The model groups with converters of their own; None: the camera has no converter.
enum class FcModel { None, T3, T4, Jd6K, Zr5Qs, Zr5Qn3, JdPen };

struct FcConverterChoice {
  std::string code;            // the device-type code, trimmed and lower case
  FcModel model = FcModel::None;
  bool gpu = false;            // the graphics-card converter of the group
  std::int32_t fcType = 0;     // the conversion type the channel keeps (2 for a pen model on the card)
  std::int16_t angle = 0;      // the output angle the converter is built with
  std::int16_t second = 0;     // the mirror setting it is built with
  std::int16_t nodeAngle = 0;  // the node's angle as it stands (before the exchange)
};

// Whether the conversion type develops on the graphics card.
bool IsGpuConversion(std::int32_t fcType);

// The choice for a device-type code as the camera reports it (blank-padded, any case), the
// conversion type, the angle (parameter 1076) and the mirror setting (parameter 5012). With a
// mirror setting of 1 or 2 an angle of 90 becomes 270 and 270 becomes 90.
FcConverterChoice ChooseFcConverter(std::string_view deviceType, std::int32_t fcType, std::int16_t angle,
                                    std::int16_t second);

// The converter's class name for logs ("T3FcSDC", "Zr5Qn3FcGPU", ...); empty for None.
std::string FcConverterClassName(const FcConverterChoice& choice);

}  // namespace zeloax3
