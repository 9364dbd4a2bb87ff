#include "pelmora/docview/PlayRate.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace pelmora {

namespace {

struct Entry {
  int16_t numerator;
  int16_t denominator;
};

constexpr Entry kTable0[] = {
    {-10000, 1}, {-1920, 1}, {-960, 1}, {-480, 1}, {-240, 1}, {-120, 1}, {-60, 1},
    {-30, 1},    {-15, 1},   {-15, 2},  {-15, 4},  {-15, 8},  {-1, 1},   {1, 1},
    {15, 8},     {15, 4},    {15, 2},   {15, 1},   {30, 1},   {60, 1},   {120, 1},
    {240, 1},    {480, 1},   {960, 1},  {1920, 1}, {10000, 1}};

constexpr int16_t kTable3[] = {-1920, -960, -480, -240, -120, -60, -30, -15, -10,
                               -5,    -2,   -1,   1,    2,    5,   10,  15,  30,
                               60,    120,  240,  480,  960,  1920, 32767};
constexpr int16_t kTable4[] = {-2000, -1000, -800, -400, -200, -100, -50, -25, -10,
                               -5,    -2,    -1,   1,    2,    5,    10,  25,  50,
                               100,   200,   400,  800,  1000, 2000, 32767};

std::string Format(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

CPlayRate::CPlayRate(int tableType) { SetType(tableType); }

bool CPlayRate::SetType(int tableType) {
  numerators_.clear();
  denominators_.clear();
  auto add = [this](int16_t n, int16_t d) {
    numerators_.push_back(n);
    denominators_.push_back(d);
  };
  auto ranges = [this](int rf, int rl, int ff, int fl) {
    reverseFirst_ = rf;
    reverseLast_ = rl;
    forwardFirst_ = ff;
    forwardLast_ = fl;
  };
  switch (tableType) {
    case 1:
      for (size_t i = 1; i + 1 < std::size(kTable0); ++i) add(kTable0[i].numerator, kTable0[i].denominator);
      current_ = 0;
      ranges(0, 11, 12, 23);
      return true;
    case 3:
    case 4: {
      const int16_t* table = tableType == 3 ? kTable3 : kTable4;
      for (size_t i = 0; i < std::size(kTable3); ++i) add(table[i], 1);
      current_ = 0;
      ranges(0, 11, 12, 24);
      return true;
    }
    case 5:
      for (int16_t d = 8; d >= 1; --d) add(1, d);
      current_ = 0;
      ranges(0, 7, 0, 7);
      return true;
    default:
      for (const Entry& e : kTable0) add(e.numerator, e.denominator);
      ranges(0, 12, 13, 25);
      return tableType == 0 || tableType == 2;
  }
}

void CPlayRate::SetIndex(int index) {
  if (index >= 0 && index < GetCount()) current_ = index;
}

int CPlayRate::Next() {
  if (current_ + 1 < GetCount()) ++current_;
  return GetCount();
}

int16_t CPlayRate::GetNumerator() const {
  return current_ >= 0 && current_ < GetCount() ? numerators_[current_] : 0;
}

int16_t CPlayRate::GetDenominator() const {
  return current_ >= 0 && current_ < GetCount() ? denominators_[current_] : 1;
}

float CPlayRate::GetPeriodMs() const {
  const float n = GetNumerator();
  if (n == 0.0f) return 0.0f;
  return std::fabs(static_cast<float>(GetDenominator()) * 1000.0f / n);
}

int CPlayRate::FindNearestIndex(double speed) const {
  const bool reverse = speed < 0;
  const int first = reverse ? reverseLast_ : forwardFirst_;
  const int last = reverse ? reverseFirst_ : forwardLast_;
  const int step = reverse ? -1 : 1;
  if (first < 0 || last < 0 || GetCount() == 0) return 0;
  auto absSpeed = [this](int i) {
    return std::fabs(static_cast<double>(numerators_[i]) / denominators_[i]);
  };
  double best = absSpeed(last);
  int result = first;
  const double target = std::fabs(speed);
  for (int i = first;; i += step) {
    const double distance = std::fabs(absSpeed(i) - target);
    if (distance < best) {
      best = distance;
      result = i;
    }
    if (i == last) break;
  }
  return result;
}

int CPlayRate::FindIndexOfRate(double speed) const {
  const long rounded = std::lround(speed);
  for (int i = 0; i < GetCount(); ++i) {
    if (numerators_[i] == rounded) return i;
  }
  return GetCount() - 1;
}

std::string CPlayRate::GetRateText() const {
  const int n = GetNumerator();
  const int d = GetDenominator();
  if (n == 10000) return "->->->";
  if (n == -10000) return "<-<-<-";
  if (n == 32767) return ">>>>>>";
  if (d == 1) return std::to_string(n);
  const double cut = std::trunc(static_cast<double>(n) / d * 10.0) / 10.0;
  return Format("%.1lf", cut);
}

std::string CPlayRate::GetSlowRateText() const {
  const int d = GetDenominator();
  if (d != 0 && 30 % d == 0) return std::to_string(30 / d);
  return Format("%.1f", 30.0 / d);
}

std::string CPlayRate::GetFractionText() const {
  return std::to_string(GetNumerator()) + "/" + std::to_string(GetDenominator());
}

int CPlayRate::FillTexts(std::vector<std::string>& texts, int tableType) {
  SetType(tableType);
  texts.clear();
  const int keep = current_;
  for (int i = 0; i < GetCount(); ++i) {
    current_ = i;
    texts.push_back(tableType == 5 ? GetSlowRateText() : GetRateText());
  }
  current_ = keep;
  return GetCount();
}

bool CPlayRate::SelectText(const std::string& text, int tableType) {
  std::vector<std::string> texts;
  FillTexts(texts, tableType);
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == text) {
      current_ = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

}  // namespace pelmora
