#pragma once
// The QV and WK converters over Develix. The processor side decompresses and corrects the
// frame (the QV correction with its one set, the WK banded correction with the line-correction
// record and the optical-black clamp); Develix demosaics, corrects the defect pixels of the
// correction data and develops with the recorded colour matrix, white-detection limits, knee
// (dynamic-range) mode, lookup table and custom tone curve.

#include <cstdint>
#include <string>
#include <vector>

#include "jd_pkvd_fc/fc/QvFc.h"
#include "jd_pkvd_fc/fc/SDCFc.h"
#include "jd_pkvd_fc/fc/WkFc.h"

namespace jd_pkvd_fc {

class QvGen;

// The library calls of both families' initialisations.
template <class Family>
class QvWkSDCFc : public SDCFc<Family> {
 public:
  using SDCFc<Family>::SDCFc;
  // 12-bit input when asked for, recorded and served by the library; the depth goes to the
  // library when the handle is open.
  void SetDepth(bool is12Bit) override;
  // Six white-detection limits to the library; -0xfff8 when the recording has none or the
  // library cannot take them.
  virtual int InitAWBLimit() = 0;

 protected:
  // The library's knee (dynamic-range) code of a knee mode; WK also maps 5.
  static int DresCode(int kneeMode, bool wk);
  // Colour format (3 monochrome, 1 colour) and the filter pattern of the colour kind.
  void SendColourFilter();
  // The recorded colour-matrix data for general versions from 0x4D00 on.
  void SendMatrixData();
  void SendDres(bool wk);
  // Init steps after the family's processor initialisation; `awbLimits` whether the recorded
  // white-detection limits are loaded.
  void SendRecordedDevelopment(bool awbLimits, bool wk);
  void SendDefectsOfCorrectionData();
};

class QvSDCFc : public QvWkSDCFc<QvFc> {
 public:
  // Loads Develix; BaseFcException 210 (line 52) when it cannot be loaded.
  QvSDCFc(const FcSections& sections, int interpolateType);

  // The library's device code of a QV recording; false when Develix does not serve it.
  static bool DeviceCode(const std::string& deviceType, uint32_t version, int readoutType,
                         int& code);
  void init() override;
  void init2() override;
  // Throws BaseFcException 225 when the frame cannot be decompressed.
  void SetImage(std::span<const uint8_t> frame) override;
  int InitAWBLimit() override;
};

class WkSDCFc : public QvWkSDCFc<WkFc> {
 public:
  // Loads Develix; BaseFcException 210 (line 49) when it cannot be loaded.
  WkSDCFc(const FcSections& sections, const BaseLutData* lutData, int interpolateType);

  void init() override;
  void init2() override;
  void SetImage(std::span<const uint8_t> frame) override;
  // The image area of the last corrected frame.
  int16_t* GetWorkFrame() override { return imageArea.empty() ? nullptr : imageArea.data(); }
  size_t GetWorkFrameBytes() const override { return imageArea.size() * 2; }
  int SetFullFrame(int value) override;
  bool SetKneeParams(int a, int b, int c) override;
  bool ApplyRecordedKnee() override;
  int InitAWBLimit() override;

  std::vector<int16_t> imageArea;

 protected:
  int RectX() const override { return convX + (IsFullFrame() ? 0 : ObColumns()); }
};

}  // namespace jd_pkvd_fc
