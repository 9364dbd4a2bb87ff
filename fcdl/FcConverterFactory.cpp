#include "fcdl/FcConverterFactory.h"

#include <algorithm>
#include <cctype>

#include "fcdl/JdFcModels.h"

namespace fcdl {

namespace {

std::string NormalisedDeviceCode(std::string_view code) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\0'; };
  while (!code.empty() && blank(code.front())) code.remove_prefix(1);
  while (!code.empty() && blank(code.back())) code.remove_suffix(1);
  std::string out(code);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

template <class Sdc, class Gpu>
std::unique_ptr<CPkvFcBase> MakeModel(bool gpu, const FcConvParams& p, int16_t angle, int16_t flip,
                                      std::string& name, const char* sdcName, const char* gpuName) {
  name = gpu ? gpuName : sdcName;
  if (gpu) return std::make_unique<Gpu>(p, angle, flip);
  return std::make_unique<Sdc>(p, angle, flip);
}

}  // namespace

FcModel FcModelOf(std::string_view deviceType) {
  const std::string c = NormalisedDeviceCode(deviceType);
  static constexpr struct {
    const char* code;
    FcModel model;
  } kTable[] = {
      {"jd4", FcModel::None},     {"jd3", FcModel::T3},       {"jd3r", FcModel::T3},     {"jdr3", FcModel::T3},
      {"jdr4", FcModel::T3},      {"jdr5", FcModel::T3},      {"jhr5", FcModel::T3},     {"jdt4", FcModel::T4},
      {"jdt5", FcModel::T4},      {"jd6", FcModel::Jd6K},     {"jdr6", FcModel::Jd6K},   {"jhr6", FcModel::Jd6K},
      {"jdu5", FcModel::Zr5Qs},   {"jhu5", FcModel::Zr5Qs},   {"jdp5", FcModel::JdPen},  {"jhp5", FcModel::JdPen},
      {"jdq5", FcModel::Zr5Qn3},  {"jhq5", FcModel::Zr5Qn3},
  };
  for (const auto& row : kTable)
    if (c == row.code) return row.model;
  return FcModel::None;
}

bool IsGpuFcType(int32_t fcType) { return fcType == 4 || fcType == 7 || fcType == 8; }

int16_t FcConverterAngle(int16_t angle, int16_t flip) {
  if (flip == 1 || flip == 2) {
    if (angle == 90) return 270;
    if (angle == 270) return 90;
  }
  return angle;
}

FcConverterMade CreateFcConverter(std::string_view deviceType, const FcConvParams& params, int16_t angle,
                                  int16_t flip) {
  FcConverterMade made;
  made.downloadFcType = params.FcType;
  const bool gpu = IsGpuFcType(params.FcType);
  const int16_t a = FcConverterAngle(angle, flip);
  std::string& name = made.className;
  switch (FcModelOf(deviceType)) {
    case FcModel::T3: made.converter = MakeModel<T3FcSDC, T3FcGPU>(gpu, params, a, flip, name, "T3FcSDC", "T3FcGPU"); break;
    case FcModel::T4: made.converter = MakeModel<T4FcSDC, T4FcGPU>(gpu, params, a, flip, name, "T4FcSDC", "T4FcGPU"); break;
    case FcModel::Jd6K:
      made.converter = MakeModel<Jd6KFcSDC, Jd6KFcGPU>(gpu, params, a, flip, name, "Jd6KFcSDC", "Jd6KFcGPU");
      break;
    case FcModel::Zr5Qs:
      made.converter = MakeModel<Zr5QsFcSDC, Zr5QsFcGPU>(gpu, params, a, flip, name, "Zr5QsFcSDC", "Zr5QsFcGPU");
      break;
    case FcModel::Zr5Qn3:
      made.converter = MakeModel<ZR5Qn3FcSDC, Zr5Qn3FcGPU>(gpu, params, a, flip, name, "ZR5Qn3FcSDC", "Zr5Qn3FcGPU");
      break;
    case FcModel::JdPen:
      // The pen heads develop on the processor only; the object keeps its own conversion type.
      made.converter = std::make_unique<JdPenFcSDC>(params, a, flip);
      name = "JdPenFcSDC";
      if (gpu) made.downloadFcType = 2;
      break;
    case FcModel::None:
      made.error = kFcNoConverterError;
      made.message = std::string(deviceType) + "Create FC failed. unknown device.";
      break;
  }
  return made;
}

}  // namespace fcdl
