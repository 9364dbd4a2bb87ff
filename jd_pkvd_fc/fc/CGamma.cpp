#include "jd_pkvd_fc/fc/CGamma.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "jd_pkvd_fc/fc/src/ToneMath.h"

namespace jd_pkvd_fc {

using tone::f32;
using tone::toEntry;

namespace {

// The knee-kind model spans levels 0 .. 1007 of a 2048-entry table; 345 is the white level.
constexpr int kStandardLength = 2048;
constexpr int kStandardLast = 1007;
constexpr int kStandardWhite = 345;

struct StandardKnee {
  int breakLevel;  // P: where the steeper compression starts
  int step;        // L: input levels per level above P
  double factor;   // 80 / H
};

StandardKnee standardKnee(int kneeKind) {
  switch (kneeKind) {
    case 1: return {512, 3, 0.048426150121065374};
    case 2: return {409, 6, 0.02190580503833516};
    default: return {372, 12, 0.010461618935530274};  // kinds 3 and 5
  }
}

}  // namespace

CGamma::CGamma() = default;
CGamma::~CGamma() = default;

void CGamma::SetGammaValue(float value) {
  if (value != 0.0f) gamma_ = value;
}

bool CGamma::SetGammaType(int) { return true; }
bool CGamma::SetKneeType(int) { return true; }

bool CGamma::SetKneeKind(int kind) {
  kneeKind_ = static_cast<uint8_t>(kind);
  return true;
}

void CGamma::SetGammaKind(int kind) { gammaKind_ = kind; }

bool CGamma::SetGainKind(int kind) {
  gainKind_ = kind;
  return true;
}

bool CGamma::SetMode(int mode) {
  mode_ = mode;
  return true;
}

bool CGamma::SetGammaParams(uint16_t inMin, uint16_t inMax, uint16_t outMin, uint16_t outMax,
                            float gamma) {
  if (outMin >= outMax || gamma == 0.0f) return false;
  inMin_ = inMin;
  inMax_ = inMax;
  outMin_ = outMin;
  outMax_ = outMax;
  gamma_ = gamma;
  kneeInMin_ = static_cast<int16_t>(inMax);
  kneeOutMin_ = outMax;
  return true;
}

bool CGamma::SetKneeParams(uint16_t kneeInMax, uint16_t kneeOutMax, float kneeSlope) {
  kneeInMax_ = kneeInMax;
  kneeOutMax_ = kneeOutMax;
  kneeSlope_ = kneeSlope;
  return true;
}

void CGamma::GetGammaParams(uint16_t& inMax, uint16_t& outMin, uint16_t& outMax,
                            float& gamma) const {
  inMax = inMax_;
  outMin = outMin_;
  outMax = outMax_;
  gamma = gamma_;
}

void CGamma::GetKneeParams(uint16_t& kneeInMax, uint16_t& kneeOutMax, float& kneeSlope) const {
  kneeInMax = kneeInMax_;
  kneeOutMax = kneeOutMax_;
  kneeSlope = kneeSlope_;
}

bool CGamma::Check() {
  if (gamma_ == 0.0f || inMax_ == 0) return false;
  if (kneeInMax_ == 0) kneeInMax_ = inMax_;
  if (kneeOutMax_ == 0) kneeOutMax_ = outMax_;
  return inMax_ <= kneeInMax_ && outMax_ <= kneeOutMax_;
}

bool CGamma::HasStandardCurve(int kneeKind, int gammaKind) {
  const bool knee = kneeKind == 1 || kneeKind == 2 || kneeKind == 3 || kneeKind == 5;
  return knee && gammaKind >= 1 && gammaKind <= 3;
}

bool CGamma::Build() {
  if (!Check()) return false;
  // A knee kind without a curve for the current gamma kind would leave the table unwritten;
  // the previous table stays in use instead.
  if (kneeKind_ != 0 && !HasStandardCurve(kneeKind_, gammaKind_)) return false;
  std::vector<uint16_t> fresh(kneeKind_ != 0 ? kStandardLength : kneeInMax_ + 1u, 0);
  table_ = std::move(fresh);
  if (kneeKind_ != 0) {
    BuildStandard();
  } else {
    BuildPower();
  }
  RefreshPoints();
  return true;
}

void CGamma::BuildPower() {
  const int length = static_cast<int>(table_.size());
  const int inMin = inMin_;
  const int inMax = inMax_;
  const int c = inMax / 10;
  const double span = static_cast<double>(inMax - inMin);
  const double range = static_cast<double>(outMax_) - outMin_;
  const double gamma = gamma_;

  for (int i = 0; i < std::min(inMin, length); ++i) table_[i] = outMin_;
  if (c > inMin) {
    // A straight foot that meets the gamma segment at level c.
    const double s = f32(std::pow((c - inMin) / span, gamma) * range / (c - inMin));
    for (int i = inMin; i < std::min(c, length); ++i)
      table_[i] = toEntry(f32(outMin_ + s * (i - inMin)) + 0.555);
  }
  for (int i = std::max(inMin, c); i < std::min(inMax, length); ++i) {
    const double p = f32(std::pow((i - inMin) / span, gamma));
    table_[i] = toEntry(f32(p * range + outMin_) + 0.555);
  }
  BuildKnee();
}

void CGamma::BuildKnee() {
  const int length = static_cast<int>(table_.size());
  const int last = std::min<int>(kneeInMax_, length - 1);
  const double slope = kneeSlope_;
  for (int i = inMax_; i <= last; ++i) {
    const double v = f32(outMax_ + slope * (i - inMax_) + 0.555);
    table_[i] = toEntry(std::min(v, static_cast<double>(kneeOutMax_)));
  }
}

bool CGamma::BuildStandard() {
  if (!HasStandardCurve(kneeKind_, gammaKind_) ||
      table_.size() < static_cast<size_t>(kStandardLength))
    return false;
  const StandardKnee knee = standardKnee(kneeKind_);
  for (int i = 0; i <= kStandardLast; ++i) {
    const double x = static_cast<double>(i) / kStandardWhite;
    double y;
    if (i < kStandardWhite) {
      switch (gammaKind_) {
        case 1:
          y = 12.0 + 162.0 * x;
          break;
        case 2:
          y = i < 24 ? 12.0 + 2.0 * 162.0 * x : 12.0 + 162.0 * (1.05 * std::pow(x, 0.65) - 0.05);
          break;
        default:
          y = i < 10 ? 12.0 + 4.5 * 162.0 * x
                     : 12.0 + 162.0 * (1.099 * std::pow(x, 0.45) - 0.099);
          break;
      }
    } else if (i < knee.breakLevel) {
      y = 174.0 + (i - kStandardWhite) * knee.factor;
    } else {
      y = 174.0 +
          ((i - knee.breakLevel) * knee.step + knee.breakLevel - kStandardWhite) * knee.factor;
    }
    table_[i] = toEntry(f32(y) * 4.06 + 0.555);
  }
  std::fill(table_.begin() + kStandardLast + 1, table_.end(), table_[kStandardLast]);
  return true;
}

void CGamma::ShiftTable(int a) {
  const long long n = static_cast<long long>(table_.size());
  if (n == 0 || a == 0) return;
  if (a < 0) {
    // Sources lie below their targets: walk downwards so each is read before it is replaced.
    for (long long i = n - 1; i >= 0; --i) table_[i] = table_[std::max(i + a, 0LL)];
  } else {
    for (long long i = 0; i < n; ++i) table_[i] = table_[std::min(i + a, n - 1)];
  }
}

bool CGamma::ScaleTable(int a, int b) {
  if (b <= 0) return false;
  const long long n = static_cast<long long>(table_.size());
  if (n == 0) return true;
  auto source = [&](long long i) {
    return std::clamp(static_cast<long long>(a) * i / b, 0LL, n - 1);
  };
  if (a < b) {
    for (long long i = n - 1; i >= 0; --i) table_[i] = table_[source(i)];
  } else {
    for (long long i = 0; i < n; ++i) table_[i] = table_[source(i)];
  }
  return true;
}

}  // namespace jd_pkvd_fc
