#pragma once
// The QV recordings' graphics-card converter (conversion classes 4, 7 and 8): QvFc's
// bookkeeping with the development on the card, through the proxy of the recording's model
// (QV-1 and its relatives, DE-5 with or without the K-HED head, QV-2).

#include <string>

#include "jd_pkvd_fc/fc/QvFc.h"
#include "jd_pkvd_fc/fc/QvWkGPUFc.h"

namespace jd_pkvd_fc {

enum class QvGpuModel { None, Qv1, Qv5, Qv2 };
QvGpuModel QvGpuModelOf(const std::string& deviceType);

class QvGPUFc : public QvWkGPUFc<QvFc> {
 public:
  // headNumber: the recording's camera-head number (above 5999 for the K-HED head), -1 when
  // unknown. Fails with code 222 when no usable graphics device exists.
  QvGPUFc(const FcSections& sections, int conversionClass, int interpolateType, int headNumber = -1);

  void init() override;
  void init2() override;
  gpulib::CCudaProxy* CreateProxy() override;
  int SetDefectPoints() override;
  int InitAWBLimit() override;

  int headNumber;
};

}  // namespace jd_pkvd_fc
