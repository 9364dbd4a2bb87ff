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
std::unique_ptr<CPkvFcBase> MakeModel(bool gpu, const FcConvParams& p, int16_t angle, int16_t flip) {
  if (gpu) return std::make_unique<Gpu>(p, angle, flip);
  return std::make_unique<Sdc>(p, angle, flip);
}

const char* FcConverterClassName(FcModel model, bool gpu) {
  switch (model) {
    case FcModel::T3: return gpu ? "T3FcGPU" : "T3FcSDC";
    case FcModel::T4: return gpu ? "T4FcGPU" : "T4FcSDC";
    case FcModel::Jd6K: return gpu ? "Jd6KFcGPU" : "Jd6KFcSDC";
    case FcModel::Zr5Qs: return gpu ? "Zr5QsFcGPU" : "Zr5QsFcSDC";
    case FcModel::Zr5Qn3: return gpu ? "Zr5Qn3FcGPU" : "ZR5Qn3FcSDC";
    case FcModel::JdPen: return "JdPenFcSDC";
    case FcModel::None: break;
  }
  return "";
}

FcModel FcModelOfCode(const std::string& c) {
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

}  // namespace

FcModel FcModelOf(std::string_view deviceType) { return FcModelOfCode(NormalisedDeviceCode(deviceType)); }

bool IsGpuFcType(int32_t fcType) { return fcType == 4 || fcType == 7 || fcType == 8; }

int16_t FcConverterAngle(int16_t angle, int16_t flip) {
  if (flip == 1 || flip == 2) {
    if (angle == 90) return 270;
    if (angle == 270) return 90;
  }
  return angle;
}

FcConverterChoice ChooseFcConverter(std::string_view deviceType, int32_t fcType, int16_t angle, int16_t flip) {
  FcConverterChoice c;
  c.code = NormalisedDeviceCode(deviceType);
  c.model = FcModelOfCode(c.code);
  c.downloadFcType = fcType;
  c.nodeAngle = angle;
  c.flip = flip;
  c.angle = FcConverterAngle(angle, flip);
  if (c.model == FcModel::None) return c;
  c.gpu = IsGpuFcType(fcType);
  if (c.model == FcModel::JdPen && c.gpu) {
    // The pen heads develop on the processor only; the download goes on with type 2.
    c.gpu = false;
    c.downloadFcType = 2;
  }
  c.className = FcConverterClassName(c.model, c.gpu);
  return c;
}

FcConverterMade CreateFcConverter(std::string_view deviceType, const FcConvParams& params, int16_t angle,
                                  int16_t flip) {
  const FcConverterChoice c = ChooseFcConverter(deviceType, params.FcType, angle, flip);
  FcConverterMade made;
  made.downloadFcType = c.downloadFcType;
  made.className = c.className;
  // Each object keeps its own copy of the settings, with the node's conversion type.
  switch (c.model) {
    case FcModel::T3: made.converter = MakeModel<T3FcSDC, T3FcGPU>(c.gpu, params, c.angle, flip); break;
    case FcModel::T4: made.converter = MakeModel<T4FcSDC, T4FcGPU>(c.gpu, params, c.angle, flip); break;
    case FcModel::Jd6K: made.converter = MakeModel<Jd6KFcSDC, Jd6KFcGPU>(c.gpu, params, c.angle, flip); break;
    case FcModel::Zr5Qs: made.converter = MakeModel<Zr5QsFcSDC, Zr5QsFcGPU>(c.gpu, params, c.angle, flip); break;
    case FcModel::Zr5Qn3: made.converter = MakeModel<ZR5Qn3FcSDC, Zr5Qn3FcGPU>(c.gpu, params, c.angle, flip); break;
    case FcModel::JdPen: made.converter = std::make_unique<JdPenFcSDC>(params, c.angle, flip); break;
    case FcModel::None:
      made.error = kFcNoConverterError;
      made.message = std::string(deviceType) + "Create FC failed. unknown device.";
      break;
  }
  return made;
}

}  // namespace fcdl
