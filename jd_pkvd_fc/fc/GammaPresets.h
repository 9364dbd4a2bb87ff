#pragma once
// Tone curves with presets: a gamma type and a knee type (small integers chosen by the user)
// become the power model's limits and coefficients. F2JdGamma serves the JD, F2, QV, WK, raw
// and version-4 processor converters; ViGamma the Vi converters and the JD pen converter.
// Both presets give tables of 2048 entries whose output tops out at 1023.

#include "jd_pkvd_fc/fc/CGamma.h"

namespace jd_pkvd_fc {

class F2JdGamma : public CGamma {
 public:
  // The knee kind is fixed at creation (0: power model; 1, 2, 3, 5: knee-kind model).
  explicit F2JdGamma(int kneeKind = 0);

  // Stores the exponent that gamma type -1 uses.
  void SetGammaValue(float value) override { userGamma_ = value; }
  // Gamma type 2: 0.85, 3: 0.7, -1: the user exponent, any other: 1.0; limits 16, 511, 64,
  // 940. Stores the type as gamma type and gamma kind, then builds. A user exponent of 0 keeps
  // the previous limits and builds with them.
  bool SetGammaType(int type) override;
  // Knee type 2: slope 0.164, any other: 1.0; knee limits 2047, 1023. Then builds.
  bool SetKneeType(int type) override;

  float GetUserGamma() const { return userGamma_; }
  int GetGammaType() const { return gammaType_; }
  int GetKneeType() const { return kneeType_; }

 private:
  float userGamma_ = 0.0f;
  int gammaType_ = 0;
  int kneeType_ = 0;
};

class ViGamma : public CGamma {
 public:
  explicit ViGamma(int kneeKind = 0);

  void SetGammaValue(float value) override { userGamma_ = value; }
  // Gamma type 2: 0.7, 3: 0.45, -1: the user exponent, any other: 1.0; limits 16, 511, 64,
  // 832. Then builds.
  bool SetGammaType(int type) override;
  // Knee type 1: slope 1.5, 2: 0.95, 3: 0.375, any other: 1.0; knee limits 2047, 1023.
  bool SetKneeType(int type) override;

  float GetUserGamma() const { return userGamma_; }
  int GetGammaType() const { return gammaType_; }
  int GetKneeType() const { return kneeType_; }

 private:
  float userGamma_ = 0.0f;
  int gammaType_ = 0;
  int kneeType_ = 0;
};

}  // namespace jd_pkvd_fc
