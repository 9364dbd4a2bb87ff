#pragma once
// Which converter a download with conversion (FcSave) asks for: the WK cameras have one
// converter for every model; the QV cameras one per model and, for the DE-5, per camera head.

#include <cstdint>
#include <string>

namespace zelov56 {

struct ServerConfig;

struct ImcConverterKind {
  std::string className;      // "Wk1FcSDC", "Qv5_B1S4FcGPU", ...; empty: no converter fits
  bool graphicsCard = false;  // the graphics card develops (conversion types 4, 7 and 8)
};

// The converter of a job by the conversion type, the camera's model text (the device text;
// compared trimmed and upper-cased) and the saved head's type text ("P1V1", "B1S4"). A QV model
// or head that no converter serves gives an empty class name.
ImcConverterKind ChooseImcConverter(const ServerConfig& config, const std::string& modelText,
                                    const std::string& headType, int32_t fcType);

// The type text of head `node` (1 for the first head) in the camera's P_CAMINFO text: fields
// separated by '/', each after the first a head number and its type text separated by spaces.
// Empty when no field names that head.
std::string HeadTypeText(const std::string& camInfo, int32_t node);

}  // namespace zelov56
