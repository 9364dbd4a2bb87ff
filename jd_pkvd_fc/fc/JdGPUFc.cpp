// The JD graphics-card converter.
#include "jd_pkvd_fc/fc/JdGPUFc.h"

#include "jd_pkvd_fc/fc/FpnFilter.h"

namespace jd_pkvd_fc {

JdGpuModel JdGpuModelOf(const std::string& t) {
  for (const char* c : {"jd3 ", "jd3r", "jdr3", "jdr4", "jdr5", "jdu5", "jhr5", "jhu5"})
    if (t == c) return JdGpuModel::T3;
  for (const char* c : {"jdr6", "jhr6", "jd6 "})
    if (t == c) return JdGpuModel::Jd6000;
  if (t == "jdt4" || t == "jdt5") return JdGpuModel::T4;
  if (t == "jdq5" || t == "jhq5") return JdGpuModel::ZR5QN3;
  return JdGpuModel::None;
}

JdGPUFc::JdGPUFc(const FcSections& sections, int conversionClass, int matrixCorrect, int interpolate)
    : GPUFc<JdFc>(interpolate, sections, conversionClass, matrixCorrect) {
  kind = 13;
}

gpulib::CCudaProxy* JdGPUFc::CreateProxy() {
  const int w = fsz->GetDispWidth(), h = fsz->GetDispHeight();
  const bool colour = !IsMonochrome();
  switch (JdGpuModelOf(DeviceType())) {
    case JdGpuModel::T3: return new gpulib::CCudaJdT3Proxy(w, h, colour, deviceName);
    case JdGpuModel::Jd6000: return new gpulib::CCudaJd6000Proxy(w, h, colour, deviceName);
    case JdGpuModel::T4: return new gpulib::CCudaJdT4Proxy(w, h, colour, deviceName);
    case JdGpuModel::ZR5QN3: return new gpulib::CCudaJdZR5QN3Proxy(w, h, colour, deviceName);
    case JdGpuModel::None: break;
  }
  throw BaseFcException("JdGPUFc", __LINE__, 213, 0, "Not support Device Type!");
}

void JdGPUFc::init() {
  if (JdGpuModelOf(DeviceType()) == JdGpuModel::None)
    throw BaseFcException("JdGPUFc", __LINE__, 213, 0, "Not support Device Type!");
  InitGpu();
  JdFc::init();
  if (gpulib::CCudaFc* fc = Fc()) fc->interpolateType = interpolateType;
  for (int p : {0, 1, 2, 3, 4, 5, 7}) {
    WBParam& w = wbPreset[static_cast<size_t>(p)];
    RbToRgbGain(w.red, w.blue, w.red, w.green, w.blue);
  }
  wbKind = ReadAwbKind() ? 1 : 2;
  SetWB(play->GetWBSel() != 0 ? wbSel : 5);
  int sw = 0, sh = 0;
  const std::vector<int16_t> table = FpnTable(sw, sh);
  if (!table.empty()) SetFpnTable(table.data(), sw, sh);
  if (fpnFilter) PutBlackLevel(fpnFilter->blackLevel);
  SetDefectPoints();
}

std::vector<int16_t> JdGPUFc::FpnTable(int& sw, int& sh) const {
  if (!fpnFilter) return {};
  sw = fpnFilter->sensorWidth;
  sh = fpnFilter->sensorHeight;
  if (sw <= 0 || sh <= 0) return {};
  const size_t n = size_t(sw) * size_t(sh);
  if (JdGpuModelOf(DeviceType()) == JdGpuModel::T4) {
    // The offset plane, then the gain plane, as one table.
    const auto* og = dynamic_cast<const FpnOffsetGainFilter2*>(fpnFilter.get());
    if (!og || og->offset.size() < n || og->gain.size() < n) return {};
    std::vector<int16_t> table(og->offset.begin(), og->offset.begin() + long(n));
    table.insert(table.end(), og->gain.begin(), og->gain.begin() + long(n));
    return table;
  }
  const auto* shading = dynamic_cast<const FpnShadingFilter*>(fpnFilter.get());
  if (!shading || shading->offsets.size() < n) return {};
  return std::vector<int16_t>(shading->offsets.begin(), shading->offsets.begin() + long(n));
}

int JdGPUFc::SetDefectPoints() {
  if (!defectList || defectList->GetPointCount() == 0) return 0;
  return GPUBaseFc::SetDefectPoints(defectList->GetPoints());
}

}  // namespace jd_pkvd_fc
