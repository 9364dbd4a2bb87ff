#include "common/customlut/CustomLut.h"

#include <cmath>

namespace customlut {

CustomLut::CustomLut(int upper, int lower, int gamma, bool is12Bit) { Set(upper, lower, gamma, is12Bit); }

CustomLut::CustomLut(const CustomLut& other)
    : upper_(other.upper_), lower_(other.lower_), gamma_(other.gamma_), is12Bit_(other.is12Bit_),
      low_(other.low_), middle_(other.middle_), high_(other.high_) {
  Build();
}

CustomLut& CustomLut::operator=(const CustomLut& other) {
  if (this == &other) return *this;
  upper_ = other.upper_;
  lower_ = other.lower_;
  gamma_ = other.gamma_;
  is12Bit_ = other.is12Bit_;
  low_ = other.low_;
  middle_ = other.middle_;
  high_ = other.high_;
  Build();
  return *this;
}

bool CustomLut::Set(int upper, int lower, int gamma, bool is12Bit) {
  upper_ = upper;
  lower_ = lower;
  gamma_ = gamma;
  is12Bit_ = is12Bit;
  return Build();
}

bool CustomLut::IsValid() const {
  const int m = MaxLevel();
  return upper_ >= 0 && upper_ <= m && lower_ >= 0 && lower_ <= m && lower_ != upper_ && gamma_ >= 1 &&
         gamma_ <= 1000;
}

bool CustomLut::Build() {
  if (!IsValid()) return false;
  const int n = MaxLevel() + 1;
  const double g = gamma_ / 100.0;
  const bool inverted = lower_ > upper_;
  const int from = inverted ? upper_ : lower_;
  const int to = inverted ? lower_ : upper_;
  std::vector<int16_t> table(static_cast<size_t>(n));
  int exact = -1;                // last input with output 128
  int below = -1, belowV = -1;   // highest output under 128 (its last input)
  int above = -1, aboveV = 256;  // lowest output over 128 (its last input)
  for (int i = 0; i < n; ++i) {
    int v;
    if (i < from) {
      v = inverted ? 255 : 0;
    } else if (i > to) {
      v = inverted ? 0 : 255;
    } else {
      const int rise = static_cast<int>(std::pow(static_cast<double>(i - from) / (to - from), g) * 255 + 0.5);
      v = inverted ? 255 - rise : rise;
    }
    table[static_cast<size_t>(i)] = static_cast<int16_t>(v);
    if (v == 128) exact = i;
    if (v < 128 && v >= belowV) below = i, belowV = v;
    if (v > 128 && v <= aboveV) above = i, aboveV = v;
  }
  table_ = std::move(table);
  low_ = from;
  high_ = to;
  if (exact >= 0) {
    middle_ = exact;
  } else if (to - from == 1 || below < 0 || above < 0) {
    middle_ = lower_;
  } else {
    middle_ = static_cast<int>(below + static_cast<double>(above - below) * (128 - belowV) / (aboveV - belowV));
  }
  return true;
}

}  // namespace customlut
