#pragma once
// A small convolution kernel: rows of weights, each row with its divisor. Only the low 16 bits
// of a weight take part, as a signed value.

#include <cstdint>
#include <vector>

namespace jd_pkvd_fc {

class MatrixFilter {
 public:
  struct filter {
    virtual ~filter() = default;
    std::vector<int32_t> weights;
    int32_t divisor = 0;
  };

  virtual ~MatrixFilter() = default;

  // rows rows of columns weights each; existing weights keep their values, new ones are 0.
  void Resize(int columns, int rows);
  void SetDivisor(int32_t value);

  std::vector<filter> kernel;
};

}  // namespace jd_pkvd_fc
