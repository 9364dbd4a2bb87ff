#pragma once
// The JD recordings' graphics-card converter (conversion classes 4, 7 and 8): JdFc's
// bookkeeping with the development on the card, through the proxy of the recording's model
// group (T3 and its relatives, 6000, T4, ZR5 with QN3 unit).

#include <string>
#include <vector>

#include "jd_pkvd_fc/fc/GPUFc.h"
#include "jd_pkvd_fc/fc/JdFc.h"

namespace jd_pkvd_fc {

enum class JdGpuModel { None, T3, Jd6000, T4, ZR5QN3 };

// The model group of a JD device type; None for a type the card does not serve.
JdGpuModel JdGpuModelOf(const std::string& deviceType);

class JdGPUFc : public GPUFc<JdFc> {
 public:
  // Fails with code 222 when no usable graphics device exists.
  JdGPUFc(const FcSections& sections, int conversionClass, int matrixCorrect, int interpolateType);

  // Refuses (213 "Not support Device Type!") a device type outside the JD model groups.
  void init() override;
  gpulib::CCudaProxy* CreateProxy() override;
  int SetDefectPoints() override;

  // The correction data of the recording as the model's conversion object takes it: one
  // offset plane of the sensor (T3 family), or an offset plane followed by a gain plane (T4);
  // empty when the fixed-pattern filter holds no data of that size.
  std::vector<int16_t> FpnTable(int& sensorWidth, int& sensorHeight) const;
};

}  // namespace jd_pkvd_fc
