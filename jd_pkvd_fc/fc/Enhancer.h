#pragma once
// Edge enhancement: two integer kernels with divisors. On the processor path the per-frame
// pass Calc sharpens the luminance plane with the first five weights of each kernel (kernel A
// along the row, kernel B across the rows); on the graphics-card path SDCEnhance fills a
// 3-tap (vertical) and an 11-tap (horizontal) set in 1/10000 that the card's kernels use.
//
// The owner sizes both kernels before any level is set and whenever the image geometry
// changes (ResizeKernels); a setter never grows a kernel.

#include <cstdint>
#include <vector>

#include "jd_pkvd_fc/fc/MatrixFilter.h"

namespace jd_pkvd_fc {

class CEnhance {
 public:
  // One coefficient set: weights and the divisor of their weighted sum.
  using Kernel = MatrixFilter::filter;

  CEnhance() = default;
  virtual ~CEnhance() = default;

  // Loads the kernels for an enhancement level; nothing in the base. False when a kernel is
  // too short for the level's weights (it then keeps its weights).
  virtual bool SetLevel(int level);

  // Points the enhancer at its image: the first sample of row 0, the row length (also the
  // stride) and the rows. Calc reads two rows above row 0 and two below the last row.
  void SetImage(const int16_t* source, int width, int rows);
  // Gives the kernels `countA` and `countB` weights; weights that existed keep their values,
  // added ones are 0.
  void ResizeKernels(int countA, int countB);

  // Copy `count` weights into the first entries of a kernel and set its divisor. Refused
  // (false, kernel unchanged) when the divisor is 0 or the kernel holds fewer than `count`
  // weights.
  bool SetKernelA(const int32_t* values, int count, int32_t divisor);
  bool SetKernelB(const int32_t* values, int count, int32_t divisor);
  bool SetFirstCoefs(const int32_t* values, int count, int32_t divisor) {
    return SetKernelA(values, count, divisor);
  }
  bool SetSecondCoefs(const int32_t* values, int count, int32_t divisor) {
    return SetKernelB(values, count, divisor);
  }

  // The per-frame pass: writes width x rows values to target, row by row,
  //   target(y, x) = (B0 s(y-2,x) + .. + B4 s(y+2,x)) / divB + (A0 s(y,x-2) + .. + A4 s(y,x+2)) / divA
  // with weights and divisors taken as signed 16-bit values and both divisions truncating
  // toward zero; the plane is contiguous, so a position left or right of a row reads the
  // neighbouring row. False (target untouched) when no image is set, a kernel has fewer than
  // five weights or a divisor is 0.
  bool Calc(int16_t* target) const;

  // Coring level of the graphics-card converters: 4 for interpolation type 0; otherwise
  // c = 12 * 2^(level - 1) (0 for level 0 or below), unchanged for 12-bit data, else 14 for
  // level 3 and c / 4 for any other level.
  static int GetCoringLevel(int interpolateType, int level, bool is12Bit);

  const Kernel& GetKernelA() const { return kernelA_; }
  const Kernel& GetKernelB() const { return kernelB_; }
  const int16_t* GetSource() const { return source_; }
  int GetWidth() const { return width_; }
  int GetRows() const { return rows_; }
  int GetLevel() const { return level_; }

 protected:
  const int16_t* source_ = nullptr;
  int width_ = 0;
  int rows_ = 0;
  Kernel kernelA_;
  Kernel kernelB_;
  int level_ = 0;
};

// The presets of the graphics-card converters: levels 0 to 3 fill a 3-tap and an 11-tap set
// in 1/10000; any other level keeps the taps. Both divisors become 10000.
class SDCEnhance : public CEnhance {
 public:
  bool SetLevel(int level) override;
};

}  // namespace jd_pkvd_fc
