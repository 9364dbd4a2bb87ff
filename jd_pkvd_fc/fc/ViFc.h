#pragma once
// The Vi family's converters ("vi  " and "ZR2 " recordings): frames of one byte a pixel through
// the companding tables, the fixed-pattern correction and the pen camera's develop formulas;
// "vi  " frames show every row twice (or followed by the mean with the next for Develix
// classes), "ZR2 " frames stretched by 1.6. ViSDCFc develops them with Develix and hands the
// library the Vi parameter block.

#include "jd_pkvd_fc/fc/CompandedFc.h"
#include "jd_pkvd_fc/fc/SDCFc.h"

namespace jd_pkvd_fc {

class ViFcPlay;
class ViFcFsz;

class ViFc : public CompandedFc {
 public:
  ViFc(const FcSections& sections, int conversionClass);

  void init() override;
  // Throws BaseFcException 225 when the frame holds fewer bytes than one stored frame.
  void SetImage(std::span<const uint8_t> frame) override;
  // Throws BaseFcException 213 "ViFc::Unknown Device Type." for a recorder other than "vi  "
  // and "ZR2 ".
  void conv(uint8_t* bits) override;
  bool DecodeFrameTo(std::span<int16_t> target) override;

  // Filter pattern 2 for a "vi  " recording whose pattern word is 1 or 2 or whose pattern value
  // is 1000, else 1.
  int FilterPattern() const;
  bool IsZr2() const { return DeviceType() == "ZR2 "; }

 protected:
  // Rows `rows` of the bitmap at `src` to the caller's bits: doubled (vi) or stretched (ZR2).
  void Deliver(uint8_t* bits, const uint8_t* src);
  void TakeFrame(std::span<const uint8_t> frame);

  const ViFcPlay& viPlay;
  const ViFcFsz& viFsz;
};

class ViSDCFc : public SDCFc<ViFc> {
 public:
  // Loads Develix; BaseFcException 210 when it cannot be loaded.
  ViSDCFc(const FcSections& sections, int interpolateType);

  void init() override;
  void SetImage(std::span<const uint8_t> frame) override;
  void conv(uint8_t* bits) override;

 protected:
  // The sample area's span in sensor rows.
  int AreaRows(int y, int h) const override {
    return fsz->ToSensorRows(y + h - 1) - fsz->ToSensorRows(y) + 1;
  }
};

}  // namespace jd_pkvd_fc
