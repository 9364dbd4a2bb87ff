#include "zeloax3/FcDL/FcConverterChoice.h"

#include <cctype>

namespace zeloax3 {

namespace {

struct Row {
  std::string_view code;
  FcModel model;
};

constexpr Row kModels[] = {
    {"jd3", FcModel::T3},      {"jd3r", FcModel::T3},     {"jdr3", FcModel::T3},     {"jdt4", FcModel::T4},
    {"jdt5", FcModel::T4},     {"jdr4", FcModel::T3},     {"jd6", FcModel::Jd6K},    {"jdr6", FcModel::Jd6K},
    {"jdr5", FcModel::T3},     {"jdu5", FcModel::Zr5Qs},  {"jdp5", FcModel::JdPen},  {"jhr6", FcModel::Jd6K},
    {"jhr5", FcModel::T3},     {"jhu5", FcModel::Zr5Qs},  {"jhp5", FcModel::JdPen},  {"jdq5", FcModel::Zr5Qn3},
    {"jhq5", FcModel::Zr5Qn3},
};

std::string TrimmedLower(std::string_view text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '\0'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool IsGpuConversion(std::int32_t fcType) { return fcType == 4 || fcType == 7 || fcType == 8; }

FcConverterChoice ChooseFcConverter(std::string_view deviceType, std::int32_t fcType, std::int16_t angle,
                                    std::int16_t second) {
  FcConverterChoice c;
  c.fcType = fcType;
  c.second = second;
  c.angle = angle;
  c.nodeAngle = angle;
  if (second == 1 || second == 2) {
    if (angle == 90) c.angle = 270;
    else if (angle == 270) c.angle = 90;
  }
  const std::string code = TrimmedLower(deviceType);
  c.code = code;
  for (const Row& row : kModels)
    if (row.code == code) c.model = row.model;
  if (c.model == FcModel::None) return c;
  c.gpu = IsGpuConversion(fcType);
  if (c.model == FcModel::JdPen && c.gpu) {
    c.gpu = false;
    c.fcType = 2;
  }
  return c;
}

std::string FcConverterClassName(const FcConverterChoice& choice) {
  switch (choice.model) {
    case FcModel::T3: return choice.gpu ? "T3FcGPU" : "T3FcSDC";
    case FcModel::T4: return choice.gpu ? "T4FcGPU" : "T4FcSDC";
    case FcModel::Jd6K: return choice.gpu ? "Jd6KFcGPU" : "Jd6KFcSDC";
    case FcModel::Zr5Qs: return choice.gpu ? "Zr5QsFcGPU" : "Zr5QsFcSDC";
    case FcModel::Zr5Qn3: return choice.gpu ? "Zr5Qn3FcGPU" : "ZR5Qn3FcSDC";
    case FcModel::JdPen: return "JdPenFcSDC";
    case FcModel::None: break;
  }
  return {};
}

}  // namespace zeloax3
