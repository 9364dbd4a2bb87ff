#pragma once
// The raw converters: raw camera files hold one unsigned byte a pixel, uncompressed. Each byte
// b becomes the 10-bit working sample 4 b; RawFc then develops on the processor with the QV
// pipeline (fixed-pattern correction off until the client switches it on), RawSDCFc with
// Develix as one device type for every raw recording.

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/SDCFc.h"

namespace jd_pkvd_fc {

class RawFc : public BaseFc {
 public:
  RawFc(const FcSections& sections, int conversionClass);

  void init() override;
  // Throws BaseFcException 225 when the frame holds fewer bytes than one stored frame.
  void SetImage(std::span<const uint8_t> frame) override;
  // Throws BaseFcException 225 when the current frame was not developed into planes.
  void conv(uint8_t* bits) override;
  void CreateToneCurves() override;
  void CreateEnhancer() override;
  void ApplyColorParams() override;
  int16_t GetPkvdPixel(int, int) override { return 0; }
  int16_t GetFpnPixel(int, int) override { return 0; }
  int16_t GetPixelFilter(int x, int y) override;
  // The current frame widened and corrected into `target`.
  bool DecodeFrameTo(std::span<int16_t> target) override;
  void SetGamma(int sel) override;
  void SetKnee(int sel) override;
  void SetEnh(int level) override;

  // Demosaic phases of a colour kind (monochrome and unknown kinds: 0, 0).
  static void PhaseOfColorKind(int colorKind, int& columnPhase, int& rowPhase);

 protected:
  // Widens the frame's bytes into `image` (frameWidth x frameHeight); 225 when it is short.
  void Widen(std::span<const uint8_t> frame, int16_t* image) const;
  const int16_t* developed_ = nullptr;
};

class RawSDCFc : public SDCFc<RawFc> {
 public:
  // Loads Develix; BaseFcException 210 (line 30) when it cannot be loaded.
  RawSDCFc(const FcSections& sections, int conversionClass, int interpolateType);

  void init() override;
  void SetImage(std::span<const uint8_t> frame) override;
  // Always the library's first frame measurement.
  void SetAwbFrame() override;
};

}  // namespace jd_pkvd_fc
