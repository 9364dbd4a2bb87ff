#pragma once
// The version-4 converter ("voka" recordings): frames of 16-bit samples developed by Develix
// only. V4Fc is the converter core beneath it (no processor development of its own): it keeps
// the settings, copies and corrects the frame and holds the tone curves and lookup table the
// base initialisation builds.

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/SDCFc.h"

namespace jd_pkvd_fc {

class v4Play;

// Display parameters of a version-4 recording: the colour kind in bits 0..3 of the word at 144,
// the recorded selections as the play section reports them.
class V4FcPlay final : public FcPlay {
 public:
  explicit V4FcPlay(const v4Play& play) : play_(play) {}
  int GetColorKind() const override;
  int GetWBSel() const override;
  int GetWBGainR(int preset) const override;
  int GetWBGainG(int preset) const override;
  int GetWBGainB(int preset) const override;
  int GetGainSel() const override;
  int GetEnhSel() const override;
  int GetGammaSel() const override;
  int GetKneeSel() const override;
  // 100 where the recording keeps no chroma.
  int GetChromaSel() const override;
  int GetLutSel() const override;

 private:
  const v4Play& play_;
};

class V4Fc : public BaseFc {
 public:
  V4Fc(const FcSections& sections, int conversionClass, int interpolateType);

  // Copies the frame's 16-bit samples; BaseFcException 225 when it is short.
  void SetImage(std::span<const uint8_t> frame) override;
  void conv(uint8_t*) override {}
  void CreateToneCurves() override;
  void CreateEnhancer() override;
  void CreateLutTables() override;
  void ApplyColorParams() override;
  bool DecodeFrameTo(std::span<int16_t> target) override;
  void SetGamma(int sel) override { gammaSel = sel; }
  void SetKnee(int sel) override { kneeSel = sel; }
  void SetEnh(int level) override { enhSel = level; }
};

class V4SDCFc : public SDCFc<V4Fc> {
 public:
  // Loads Develix; BaseFcException 210 when it cannot be loaded.
  V4SDCFc(const FcSections& sections, int interpolateType);

  // Throws BaseFcException 213 for a recorder other than "voka".
  void init() override;
  void SetImage(std::span<const uint8_t> frame) override;

  // Develix colour format and filter pattern of a colour kind (-1: none).
  static void ColourOfKind(int colorKind, int& format, int& pattern);
};

}  // namespace jd_pkvd_fc
