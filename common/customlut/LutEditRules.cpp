#include "common/customlut/LutEditRules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace customlut {

bool IsLutGammaText(const std::string& text) {
  for (char c : text)
    if (c != '.' && !std::isdigit(static_cast<unsigned char>(c))) return false;
  return std::count(text.begin(), text.end(), '.') <= 1;
}

int RawLutGamma(const std::string& text) {
  if (text.empty() || !IsLutGammaText(text)) return 0;
  const double value = std::strtod(text.c_str(), nullptr);
  // A hair over the product, so that a typed 0.29 is 29 hundredths and not 28.
  return value * 100 > 100000 ? 100001 : static_cast<int>(value * 100 + 1e-9);
}

int ParseLutGamma(const std::string& text) {
  const int raw = RawLutGamma(text);
  if (raw <= 0) return 1;
  return std::min(raw, 1000);
}

int ClampLutUpper(int value, int lower, int maxLevel) {
  if (value < 0 || value <= lower) return lower + 1;
  if (value > maxLevel) return maxLevel;
  return value;
}

int ClampLutLower(int value, int upper, int maxLevel) {
  if (value < 0) return 0;
  if (value > maxLevel || value >= upper) return upper - 1;
  return value;
}

int LimitLutShift(int delta, int upper, int lower, int maxLevel) {
  if (upper + delta > maxLevel) delta = maxLevel - upper;
  if (lower + delta < 0) delta = -lower;
  return delta;
}

}  // namespace customlut
