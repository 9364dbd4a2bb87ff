#pragma once
// Range<T>: the bounds a value must keep. A range is valid when minimum <= maximum, or it is
// the empty pair (0, -1); setting any other pair throws Range<T>::illegal and leaves the
// bounds as they were.

#include <stdexcept>

namespace pelmora {

template <typename T>
class Range {
 public:
  struct illegal : std::invalid_argument {
    illegal() : std::invalid_argument("Range: the minimum lies above the maximum") {}
  };

  Range() = default;
  Range(T minimum, T maximum) { Set(minimum, maximum); }

  void Set(T minimum, T maximum) {
    if (!(minimum <= maximum || (minimum == T(0) && maximum == T(-1)))) throw illegal();
    min = minimum;
    max = maximum;
  }
  bool IsOutside(T value) const { return value < min || value > max; }

  T min = T(0);
  T max = T(-1);
};

}  // namespace pelmora
