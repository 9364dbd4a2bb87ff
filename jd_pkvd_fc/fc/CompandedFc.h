#pragma once
// Converters of companded frames whose rows are displayed taller than they are wide: the JD
// pen cameras ("jdp5", "jhp5") and the Vi cameras. Their processor pipeline undoes the
// companding with two lookup tables, demosaics with four-colour coefficients, builds the
// luminance from neighbouring raw samples through a fourth tone curve, develops colour with
// gain, coring and hue, enhances with the Vi presets and stretches the rows at the end.
// CompandedFc holds what both share; JdPenFc is the pen camera's converter.

#include <cstdint>
#include <memory>
#include <vector>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/C8064Fc.h"
#include "jd_pkvd_fc/fc/Clut.h"
#include "jd_pkvd_fc/fc/GammaPresets.h"

namespace jd_pkvd_fc {

class CompandedFc : public BaseFc {
 public:
  void CreateToneCurves() override;
  void CreateEnhancer() override;
  void ApplyColorParams() override;
  void GetBitmapInfo(BitmapInfoHeader& header) override;
  void SetGamma(int sel) override;
  void SetKnee(int sel) override;
  void SetEnh(int level) override;

  CPreDecomp preDecomp;
  CPost post;
  ViGamma lumaCurve;

 protected:
  CompandedFc(const FcSections& sections, int conversionClass);
  // Demosaic and input gains of the corrected working frame (samples kept to 0..1023).
  void DevelopPlanes();
  // The develop pass into stretchBuffer (upright, bottom-up); the luminance of each pixel is
  // the sum of it and its right neighbour in the working frame less `black`. Throws
  // BaseFcException 225 when the current frame was not developed into planes.
  void DevelopRows(int black);

  const int16_t* developed_ = nullptr;
  std::vector<int16_t> lumaRaw_;
};

class JdPenFc : public CompandedFc {
 public:
  JdPenFc(const FcSections& sections, int conversionClass);

  void init() override;
  // Throws BaseFcException 225 when the frame cannot be decompressed.
  void SetImage(std::span<const uint8_t> frame) override;
  void conv(uint8_t* bits) override;

  // The four-colour coefficients of the pen camera's demosaic.
  static const int8_t kCoefficients[12];

  C8064Fc decompressor;
};

}  // namespace jd_pkvd_fc
