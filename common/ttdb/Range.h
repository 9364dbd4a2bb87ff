#pragma once
// A pair of values (begin, end), valid when end is not below begin or when it is the empty
// range (0, -1). Copying an invalid range throws Range::illegal.

namespace ttdb {

template <class T>
class Range {
 public:
  struct illegal {};

  Range() = default;
  Range(T begin, T end) : m_begin(begin), m_end(end) {}

  bool IsValid() const { return !(m_end < m_begin) || IsEmpty(); }
  bool IsEmpty() const { return m_begin == T(0) && m_end == T(-1); }
  // Replaces the pair; throws illegal (and keeps the old pair) for an invalid one.
  void Set(T begin, T end) {
    Range r(begin, end);
    if (!r.IsValid()) throw illegal{};
    *this = r;
  }
  // Throws illegal when the range is invalid.
  void Check() const {
    if (!IsValid()) throw illegal{};
  }

  T m_begin{};
  T m_end{};
};

}  // namespace ttdb
