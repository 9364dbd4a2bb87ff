#pragma once
// A begin/end pair. It is legal when end is not below begin, or when it is (0, -1), which
// stands for no range. Building one from an illegal pair, and copy-constructing an illegal
// one, throws Range::illegal; assignment copies without the test.

namespace zeloax3 {

template <class T>
class Range {
 public:
  struct illegal {};

  Range() = default;
  Range(T begin, T end) : begin(begin), end(end) { Check(); }
  Range(const Range& other) : begin(other.begin), end(other.end) { Check(); }
  Range& operator=(const Range&) = default;

  static bool IsLegal(T begin, T end) { return !(end < begin) || (begin == T(0) && end == T(-1)); }
  bool IsLegal() const { return IsLegal(begin, end); }
  bool IsNone() const { return begin == T(0) && end == T(-1); }
  void Check() const {
    if (!IsLegal()) throw illegal{};
  }
  // Stores a pair without the test.
  void Assign(T b, T e) {
    begin = b;
    end = e;
  }
  bool operator==(const Range& other) const { return begin == other.begin && end == other.end; }

  T begin{};
  T end{};
};

}  // namespace zeloax3
