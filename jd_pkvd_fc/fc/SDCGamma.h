#pragma once
// The 10-bit and 12-bit lookup tables of the library and graphics-card back ends, and the
// 8-bit linear table that processor converters copy into their own lookup table.
//
// The table is allocated once (1024 entries for 10 bits, 4096 for 12) and every build
// overwrites it in place. Except for the linear and custom tables, entry t stands for the
// level t - 16 (10 bits) or t - 64 (12 bits). Narrow output gives 8-bit display levels
// (1 .. 254); wide output keeps the back end's scale with black at 128.

#include "jd_pkvd_fc/fc/CGamma.h"

namespace jd_pkvd_fc {

class SDCGamma : public CGamma {
 public:
  // 12 selects 12-bit input; any other value 10-bit input.
  explicit SDCGamma(int bitDepth);

  // Builds the table of the current mode: 7 the linear table (or the knee expansion when a
  // knee kind is set and the output is wide; a knee kind without an expansion keeps the
  // table), 9 the custom table, any other mode the gamma-and-knee table (knee kind set) or the
  // gain table. Records lowValue and highValue. False (table and ends unchanged) when the knee
  // kind or gain kind of the gamma-and-knee or gain table has no table, or the expansion
  // refuses its parameters.
  bool Build() override;
  // devGammaKind (1 linear, 2 gamma 0.65, any other gamma 0.45), then builds.
  bool SetGammaType(int type) override;
  // kneeSwitch (1 = no knee segment in the gain table), then builds.
  bool SetKneeType(int type) override;
  bool SetKneeKind(int kind) override;
  bool SetGainKind(int kind) override;
  bool SetMode(int mode) override;

  // Expands a camera knee (knee kinds 1, 2, 3); false (table unchanged) for other kinds.
  virtual bool BuildKneeExpansion();
  // Whether BuildKneeExpansion has an expansion for the knee kind.
  virtual bool HasKneeExpansion(int kind) const { return kind >= 1 && kind <= 3; }
  bool BuildKneeOnly() { return BuildKneeExpansion(); }
  // The linear table alone.
  void BuildLinear();

  void SetNarrowOutput(bool narrow) { narrowOutput_ = narrow; }
  // The custom curve of mode 9; stored without a rebuild.
  void SetCustomCurve(uint16_t inMin, uint16_t inMax, float gamma) {
    customInMin_ = inMin;
    customInMax_ = inMax;
    customGamma_ = gamma;
  }

  int GetDevGammaKind() const { return devGammaKind_; }
  int GetKneeSwitch() const { return kneeSwitch_; }
  int GetBitDepth() const { return bitDepth_; }
  bool IsNarrowOutput() const { return narrowOutput_; }
  float GetCustomGamma() const { return customGamma_; }
  uint16_t GetCustomInMin() const { return customInMin_; }
  uint16_t GetCustomInMax() const { return customInMax_; }
  int16_t GetLowValue() const { return lowValue_; }
  int16_t GetHighValue() const { return highValue_; }

 protected:
  bool Is12Bit() const { return bitDepth_ == 12; }
  int LevelOffset() const { return Is12Bit() ? 64 : 16; }
  bool BuildGammaKnee();
  bool BuildGain();
  void BuildCustom();

  int devGammaKind_ = 0;
  int kneeSwitch_ = 0;
  int bitDepth_ = 10;
  bool narrowOutput_ = true;
  float customGamma_ = 1.0f;
  uint16_t customInMin_ = 0;
  uint16_t customInMax_ = 1023;
  int16_t lowValue_ = 0;
  int16_t highValue_ = 0;
};

// The WK camera's three-parameter knee expansion (knee kind 5).
class WkSDCGamma : public SDCGamma {
 public:
  explicit WkSDCGamma(int bitDepth) : SDCGamma(bitDepth) {}

  // Knee kind 5: the three-segment expansion of the knee parameters (every entry level + 128
  // when any parameter is 0); other kinds as SDCGamma. False (table unchanged) when the
  // parameters make a segment divide by zero.
  bool BuildKneeExpansion() override;
  bool HasKneeExpansion(int kind) const override {
    return kind == 5 || SDCGamma::HasKneeExpansion(kind);
  }

  void SetKneeParams3(uint32_t p1, uint32_t p2, uint32_t p3) {
    kneeParam1_ = p1;
    kneeParam2_ = p2;
    kneeParam3_ = p3;
  }
  uint32_t GetKneeParam1() const { return kneeParam1_; }
  uint32_t GetKneeParam2() const { return kneeParam2_; }
  uint32_t GetKneeParam3() const { return kneeParam3_; }

 private:
  uint32_t kneeParam1_ = 0;
  uint32_t kneeParam2_ = 0;
  uint32_t kneeParam3_ = 0;
};

}  // namespace jd_pkvd_fc
