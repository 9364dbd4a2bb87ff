#pragma once
// One white-balance preset: red, green and blue gains (1.0 = unity) and the denominator the
// gains were built with.

#include <cstdint>

namespace jd_pkvd_fc {

class WBParam {
 public:
  WBParam() = default;
  // scale = d, then Update(r, g, b, d).
  WBParam(uint32_t r, uint32_t g, uint32_t b, uint32_t d) : scale(d) { Update(r, g, b, d); }
  virtual ~WBParam() = default;

  // Gains r / d, g / d, b / d; all 1.0 when d is 0.
  void Update(uint32_t r, uint32_t g, uint32_t b, uint32_t d) {
    if (d == 0) {
      red = green = blue = 1.0;
      return;
    }
    red = static_cast<double>(r) / d;
    green = static_cast<double>(g) / d;
    blue = static_cast<double>(b) / d;
  }
  void SetR(double v) { red = v; }
  void SetG(double v) { green = v; }
  void SetB(double v) { blue = v; }
  double GetR() const { return red; }
  double GetG() const { return green; }
  double GetB() const { return blue; }

  double red = 1.0;
  double green = 1.0;
  double blue = 1.0;
  double scale = 65536.0;
};

}  // namespace jd_pkvd_fc
