#pragma once
// Defect correction: replaces the listed defective pixels of a frame, in place, by 0 or by the
// kernel's weighted sum of their neighbours. Positions refer to a sensor area in which the frame
// is centred.

#include <cstdint>
#include <span>
#include <vector>

#include "jd_pkvd_fc/fc/MatrixFilter.h"
#include "jd_pkvd_fc/pkvd/DefectSection.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {

class DefectException : public ulvo::ulvoException {
 public:
  using ulvo::ulvoException::ulvoException;
};

// A defective pixel: the recorded files' point type (z unused here).
using DefectPoint = Point2D<int32_t>;

class CDefect : public MatrixFilter {
 public:
  enum Mode : int32_t { kNone = 0, kZero = 1, kKernel = 2 };

  // Stores the frame and the geometry, sizes the kernel to rows × columns and makes row 0
  // weigh its first and fifth positions 50 each, every divisor 100 (the mean of the pixels two
  // columns left and right). False, and nothing stored, when the frame holds fewer than
  // imageWidth × imageHeight samples or a size is negative.
  bool Configure(std::span<int16_t> frame, int areaWidth, int areaHeight, int imageWidth,
                 int imageHeight, int columns, int rows);
  void AddPoints(std::span<const DefectPoint> list);
  // Corrects the frame by `mode`; an unknown mode throws DefectException (215) and leaves the
  // frame as it was.
  void Correct();

  int32_t mode = kNone;
  int16_t* frame = nullptr;
  int32_t areaWidth = 0;
  int32_t areaHeight = 0;
  int32_t imageWidth = 0;
  int32_t imageHeight = 0;
  std::vector<DefectPoint> points;

 private:
  int16_t WeightedSum(int c, int r) const;
};

}  // namespace jd_pkvd_fc
