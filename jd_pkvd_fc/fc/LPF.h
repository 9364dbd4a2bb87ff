#pragma once
// The 3 x 3 low-pass filter that runs over the demosaic planes when the client enables it:
// kernel (0 1 0) (1 4 1) (0 1 0) over 8.

#include <cstdint>

namespace jd_pkvd_fc {

class LPF {
 public:
  virtual ~LPF() = default;

  // Stores the geometry (width is also the row stride); the divisor is 8.
  // The buffer must have one readable row (plus one element) before row 0 and after the last
  // row: neighbours outside a row come from the adjacent rows of the contiguous buffer.
  virtual bool Init(const int16_t* source, int width, int rows);
  // Filters `rows` rows of `width` values into target. False when not initialised.
  bool Apply(int16_t* target) const;

  int GetWidth() const { return width_; }
  int GetRows() const { return rows_; }
  int GetDivisor() const { return divisor_; }
  // The buffer the filter was initialised with.
  const int16_t* GetSource() const { return source_; }

 private:
  const int16_t* source_ = nullptr;
  int width_ = 0;
  int rows_ = 0;
  int divisor_ = 8;
};

}  // namespace jd_pkvd_fc
