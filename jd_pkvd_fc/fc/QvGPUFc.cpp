// The QV graphics-card converter.
#include "jd_pkvd_fc/fc/QvGPUFc.h"

namespace jd_pkvd_fc {

QvGpuModel QvGpuModelOf(const std::string& t) {
  for (const char* c : {"qv1 ", "qv3 ", "KB7_", "qv1f", "qv8 ", "qv8f"})
    if (t == c) return QvGpuModel::Qv1;
  if (t == "qv5 " || t == "qv5f") return QvGpuModel::Qv5;
  if (t == "qv2 ") return QvGpuModel::Qv2;
  return QvGpuModel::None;
}

QvGPUFc::QvGPUFc(const FcSections& sections, int conversionClass, int interpolate, int head)
    : QvWkGPUFc<QvFc>(interpolate, sections, conversionClass), headNumber(head) {
  kind = 12;
}

gpulib::CCudaProxy* QvGPUFc::CreateProxy() {
  const int w = fsz->GetDispWidth(), h = fsz->GetDispHeight();
  const auto bits = static_cast<uint16_t>(fsz->GetBitDepth());
  const bool colour = !IsMonochrome();
  switch (QvGpuModelOf(qvPlay.GetDeviceType())) {
    case QvGpuModel::Qv1: return new gpulib::CCudaQv1Proxy(w, h, bits, colour, deviceName, SetCount());
    case QvGpuModel::Qv2: return new gpulib::CCudaQv2Proxy(w, h, bits, colour, deviceName);
    case QvGpuModel::Qv5: {
      const auto mode = static_cast<uint16_t>(GetAlignment());
      if (headNumber > 5999)
        return new gpulib::CCudaKHedProxy(w, h, bits, colour, mode, orderWord, deviceName, SetCount());
      return new gpulib::CCudaQv5Proxy(w, h, bits, colour, mode, orderWord, deviceName, SetCount());
    }
    case QvGpuModel::None: break;
  }
  throw BaseFcException("QvGPUFc", __LINE__, 213, 0, "Not support Device Type!");
}

void QvGPUFc::init() {
  if (QvGpuModelOf(qvPlay.GetDeviceType()) == QvGpuModel::None)
    throw BaseFcException("QvGPUFc", __LINE__, 213, 0, "Not support Device Type!");
  InitGpu();
  QvFc::init();
  if (gpulib::CCudaFc* fc = Fc()) fc->interpolateType = interpolateType;
  LoadRecordedDevelopment(qvPlay.GetKneeMode(), HasWhiteDetection());
  LoadCorrectionTable();
  SetDefectPoints();
}

void QvGPUFc::init2() {
  if (QvGpuModelOf(qvPlay.GetDeviceType()) == QvGpuModel::None)
    throw BaseFcException("QvGPUFc", __LINE__, 213, 0, "Not support Device Type!");
  QvFc::init2();
  if (gpulib::CCudaFc* fc = Fc()) fc->interpolateType = interpolateType;
  LoadRecordedDevelopment(qvPlay.GetKneeMode(), HasWhiteDetection());
}

int QvGPUFc::SetDefectPoints() {
  if (!qvFpn || qvFpn->GetMarkedPixels().empty()) return 0;
  std::vector<DefectPoint> points;
  for (const auto& p : qvFpn->GetMarkedPixels()) points.push_back(DefectPoint{p.x, p.y, p.z});
  return GPUBaseFc::SetDefectPoints(points);
}

int QvGPUFc::InitAWBLimit() {
  std::array<uint8_t, 6> bytes{};
  const auto* view = dynamic_cast<const QvFcPlay*>(&qvPlay);
  if (!view || !view->GetWhiteLimitBytes(bytes)) return -1;
  int16_t limits[6];
  for (size_t i = 0; i < 6; ++i) limits[i] = bytes[i];
  PutWhiteDetection(limits);
  return 0;
}

}  // namespace jd_pkvd_fc
