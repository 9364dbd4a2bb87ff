#pragma once
// The WK family's processor converter: the QV pipeline with the WK decompressor, the
// optical-black columns at the left of the frame (the image area, or the full frame with the
// full-frame switch; conversion offsets count from the first image column), the recorded
// lookup table and the line-correction record of crosstalk weights that the Develix and
// graphics-card back ends hand to the correction.

#include <cstdint>

#include "jd_pkvd_fc/fc/QvFc.h"

namespace jd_pkvd_fc {

class BaseLutData;
class WkFcPlay;

class WkFc : public QvFc {
 public:
  // `lutData` (the recording's lookup-table section) may be null.
  WkFc(const FcSections& sections, const BaseLutData* lutData, int conversionClass);

  void SetFullConvSize() override;
  void init() override;
  void init2() override;
  FpnFilter* CreateFpnFilterA() override;
  FpnFilter* CreateFpnFilterB() override;
  void CreateLutTables() override;

  virtual void SetObCorrection(int value) { obCorrection = value; }
  virtual int IsObCorrection() const { return obCorrection; }
  int GetOBCorrect() const { return IsObCorrection(); }
  void SetOBCorrect(int value) { SetObCorrection(value); }
  // Sets the full-frame switch and makes the conversion size the display size it gives; 0, or
  // the library's answer to the new rectangle.
  virtual int SetFullFrame(int value);
  virtual int IsFullFrame() const;
  // The optical-black border shown outside the picture: the full frame.
  int GetDispOBOutside() const { return IsFullFrame(); }
  int SetDispOBOutside(int on) { return SetFullFrame(on); }
  virtual int SetPlayTimeParam(int value);
  // The same under the name the conversion server uses.
  int SetFrameTimeRound(int value) { return SetPlayTimeParam(value); }

  // The optical-black columns left of the image area.
  int ObColumns() const;
  int ObRows() const;
  // The line-correction record of a recording: flag, then the three crosstalk weights.
  static void LineCorrectionValues(uint16_t versionWord5, bool monochrome, int readoutFlag,
                                   int16_t out[4]);

  int32_t obCorrection = 0;
  const BaseLutData* lutData;
  int16_t lineCorrection[4] = {0, 0, 0, 0};

 protected:
  int ColumnShift() const override { return IsFullFrame() ? 0 : ObColumns(); }
  void CreateDecompressor() override;
  void AfterDecompressor() override;
  const WkFcPlay& wkPlay;
};

}  // namespace jd_pkvd_fc
