// The WK graphics-card converter.
#include "jd_pkvd_fc/fc/WkGPUFc.h"

#include "gpulib/cuda_fc_models.h"

namespace jd_pkvd_fc {

WkGPUFc::WkGPUFc(const FcSections& sections, const BaseLutData* lut, int conversionClass, int interpolate)
    : QvWkGPUFc<WkFc>(interpolate, sections, lut, conversionClass) {
  kind = 12;
}

void WkGPUFc::RefuseForeignDevice() const {
  if (DeviceType().rfind("wk", 0) != 0) throw BaseFcException("WkGPUFc", __LINE__, 213, 0, "Not support Device Type!");
}

gpulib::CCudaProxy* WkGPUFc::CreateProxy() {
  RefuseForeignDevice();
  return new gpulib::CCudaWk1Proxy(fsz->GetFrameWidth(), fsz->GetFrameHeight(), ObColumns(), ObRows(),
                                   static_cast<uint16_t>(fsz->GetBitDepth()), !IsMonochrome(), deviceName, SetCount());
}

void WkGPUFc::init() {
  RefuseForeignDevice();
  InitGpu();
  WkFc::init();
  gpulib::CCudaFc* fc = Fc();
  if (fc) {
    fc->interpolateType = interpolateType;
    fc->SetObCorrection(obCorrection);
    fc->SetFullFrame(IsFullFrame());
  }
  LoadRecordedDevelopment(wkPlay.GetKneeMode(), true);
  LoadCorrectionTable();
  // The card corrects with the recording's line-correction weights; the record read back
  // holds what the card uses.
  if (auto* wk = dynamic_cast<gpulib::CCudaWk1Fc*>(fc)) {
    std::copy(std::begin(lineCorrection), std::end(lineCorrection), wk->lineCorrectionValues);
    gpulib::CCudaProxyMsg reply;
    CheckReply(proxy->SendReadLineCorrection(reply, lineCorrection, sizeof lineCorrection));
  }
  SetDefectPoints();
}

void WkGPUFc::init2() {
  RefuseForeignDevice();
  WkFc::init2();
  LoadRecordedDevelopment(wkPlay.GetKneeMode(), true);
}

void WkGPUFc::SetObCorrection(int value) {
  WkFc::SetObCorrection(value);
  if (gpulib::CCudaFc* fc = Fc()) fc->SetObCorrection(value);
}

int WkGPUFc::SetFullFrame(int value) {
  convX = convY = 0;
  const int result = WkFc::SetFullFrame(value);
  if (gpulib::CCudaFc* fc = Fc()) fc->SetFullFrame(value);
  return result;
}

bool WkGPUFc::ApplyRecordedKnee() {
  auto* tone = dynamic_cast<WkSDCGamma*>(toneCurve[1].get());
  if (!tone) return false;
  const WkKneeParameters k = wkPlay.GetKneeParameters();
  tone->SetKneeParams3(k.a, k.b, k.c);
  return true;
}

int WkGPUFc::SetDefectPoints() {
  if (!qvFpn || qvFpn->GetMarkedPixels().empty()) return 0;
  const int16_t c = static_cast<int16_t>(fsz->GetFrameWidth() - qvFsz.GetImageAreaWidth());
  std::vector<uint32_t> packed;
  for (const auto& p : qvFpn->GetMarkedPixels()) {
    if (p.x < c) continue;  // inside the optical-black columns
    packed.push_back((uint32_t((p.x - c) & 0xFFFF) << 16) | uint32_t(p.y & 0xFFFF));
  }
  gpulib::CCudaProxyMsg reply;
  CheckReply(proxy->SendDefectList(reply, packed.data(), uint32_t(packed.size())));
  return 0;
}

int WkGPUFc::InitAWBLimit() {
  int16_t limits[6];
  if (!wkPlay.GetWhiteDetection(limits)) return -1;
  PutWhiteDetection(limits);
  return 0;
}

}  // namespace jd_pkvd_fc
