#pragma once
// An inclusive range of numbers. Valid when last >= first, or the empty range {0, -1};
// building or copying an invalid range raises Range<T>::illegal.

#include <cstdint>
#include <type_traits>

namespace jd_pkvd_fc {

template <typename T>
class Range {
  static_assert(std::is_integral_v<T>);

 public:
  struct illegal {};

  Range() : first(0), last(static_cast<T>(-1)) {}
  Range(T first, T last) : first(first), last(last) { Check(); }
  Range(const Range& other) : first(other.first), last(other.last) { Check(); }
  Range& operator=(const Range& other) {
    Range checked(other);
    first = checked.first;
    last = checked.last;
    return *this;
  }

  bool IsEmpty() const { return first == 0 && last == static_cast<T>(-1); }
  bool IsOutside(T value) const { return value < first || value > last; }
  // last - first + 1; 0 for the empty range.
  uint64_t Count() const {
    return IsEmpty() ? 0 : static_cast<uint64_t>(last) - static_cast<uint64_t>(first) + 1;
  }

  bool operator==(const Range& other) const { return first == other.first && last == other.last; }

  T first;
  T last;

 private:
  void Check() const {
    if (!(last >= first || IsEmpty())) throw illegal{};
  }
};

}  // namespace jd_pkvd_fc
