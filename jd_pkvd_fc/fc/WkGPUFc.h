#pragma once
// The WK recordings' graphics-card converter (conversion classes 4, 7 and 8): WkFc's
// bookkeeping with the development on the card. The optical-black columns stay part of the
// frame on the card, which cuts the visible area (or keeps the full frame) itself; the
// line-correction weights of the recording drive the card's four-line correction.

#include "jd_pkvd_fc/fc/QvWkGPUFc.h"
#include "jd_pkvd_fc/fc/WkFc.h"

namespace jd_pkvd_fc {

class WkGPUFc : public QvWkGPUFc<WkFc> {
 public:
  // Fails with code 222 when no usable graphics device exists.
  WkGPUFc(const FcSections& sections, const BaseLutData* lutData, int conversionClass, int interpolateType);

  // Refuses (213) a device type that does not begin with "wk".
  void init() override;
  void init2() override;
  gpulib::CCudaProxy* CreateProxy() override;
  void SetObCorrection(int value) override;
  int SetFullFrame(int value) override;
  bool ApplyRecordedKnee() override;
  // The correction data's defects, shifted past the optical-black columns; positions left of
  // them have no pixel of the image and are dropped.
  int SetDefectPoints() override;
  int InitAWBLimit() override;

 protected:
  std::unique_ptr<CGamma> MakeTone(int bits) const override { return std::make_unique<WkSDCGamma>(bits); }
  void RefuseForeignDevice() const;
};

}  // namespace jd_pkvd_fc
