#include "zelov56/IMC/ConverterChoice.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "zelov56/ServerConfig.h"

namespace zelov56 {

namespace {

std::string TrimmedUpper(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  std::string out = text.substr(first, last - first + 1);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The QV converter family of a model and head, or null.
const char* QvFamily(const std::string& model, const std::string& head) {
  if (model == "QV1" || model == "QV1F") return "Qv1";
  if (model == "QV3") return "Qv3";
  if (model == "QV5" || model == "QV5F") {
    if (head == "P1V1") return "Qv5_P1V1";
    if (head == "B1S4") return "Qv5_B1S4";
    return nullptr;
  }
  if (model == "QV8" || model == "QV8F") return "Qv8";
  return nullptr;
}

}  // namespace

ImcConverterKind ChooseImcConverter(const ServerConfig& config, const std::string& modelText,
                                    const std::string& headType, int32_t fcType) {
  ImcConverterKind kind;
  kind.graphicsCard = fcType == 4 || fcType == 7 || fcType == 8;
  const char* suffix = kind.graphicsCard ? "FcGPU" : "FcSDC";
  if (!config.qvConverters) {
    kind.className = std::string("Wk1") + suffix;
    return kind;
  }
  if (const char* family = QvFamily(TrimmedUpper(modelText), headType))
    kind.className = std::string(family) + suffix;
  return kind;
}

std::string HeadTypeText(const std::string& camInfo, int32_t node) {
  std::istringstream fields(camInfo);
  std::string field;
  std::getline(fields, field, '/');  // the first field names no head
  while (std::getline(fields, field, '/')) {
    std::istringstream items(field);
    std::string number, type;
    if (!(items >> number)) continue;
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    if (end == number.c_str() || *end != '\0' || value != node) continue;
    items >> type;
    return type;
  }
  return {};
}

}  // namespace zelov56
