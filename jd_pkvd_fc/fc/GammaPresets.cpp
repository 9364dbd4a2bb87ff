#include "jd_pkvd_fc/fc/GammaPresets.h"

namespace jd_pkvd_fc {

namespace {

constexpr uint16_t kPresetInMin = 16;
constexpr uint16_t kPresetInMax = 511;
constexpr uint16_t kPresetOutMin = 64;
constexpr uint16_t kPresetKneeInMax = 2047;
constexpr uint16_t kPresetKneeOutMax = 1023;

}  // namespace

F2JdGamma::F2JdGamma(int kneeKind) { kneeKind_ = static_cast<uint8_t>(kneeKind); }

bool F2JdGamma::SetGammaType(int type) {
  gammaType_ = type;
  gammaKind_ = type;
  float gamma;
  switch (type) {
    case 2: gamma = 0.85f; break;
    case 3: gamma = 0.7f; break;
    case -1: gamma = userGamma_; break;
    default: gamma = 1.0f; break;
  }
  SetGammaParams(kPresetInMin, kPresetInMax, kPresetOutMin, 940, gamma);
  return Build();
}

bool F2JdGamma::SetKneeType(int type) {
  kneeType_ = type;
  SetKneeParams(kPresetKneeInMax, kPresetKneeOutMax, type == 2 ? 0.164f : 1.0f);
  return Build();
}

ViGamma::ViGamma(int kneeKind) { kneeKind_ = static_cast<uint8_t>(kneeKind); }

bool ViGamma::SetGammaType(int type) {
  gammaType_ = type;
  gammaKind_ = type;
  float gamma;
  switch (type) {
    case 2: gamma = 0.7f; break;
    case 3: gamma = 0.45f; break;
    case -1: gamma = userGamma_; break;
    default: gamma = 1.0f; break;
  }
  SetGammaParams(kPresetInMin, kPresetInMax, kPresetOutMin, 832, gamma);
  return Build();
}

bool ViGamma::SetKneeType(int type) {
  kneeType_ = type;
  float slope;
  switch (type) {
    case 1: slope = 1.5f; break;
    case 2: slope = 0.95f; break;
    case 3: slope = 0.375f; break;
    default: slope = 1.0f; break;
  }
  SetKneeParams(kPresetKneeInMax, kPresetKneeOutMax, slope);
  return Build();
}

}  // namespace jd_pkvd_fc
