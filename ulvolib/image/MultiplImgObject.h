#pragma once
// A picture with arithmetic on its samples (8, 16 or 32 bits unsigned), in place, with
// saturation. Factors are used as k = trunc(x × 1024) and products shifted right by 10.
// Operations on two pictures refuse (false, nothing changed) pictures of different sample
// counts; a zero factor used as a divisor is refused the same way.

#include <cstdint>

#include "ulvolib/image/BmpImgObject.h"

namespace ulvo {

class MultiplImgObject : public BmpImgObject {
 public:
  MultiplImgObject() = default;
  // A one-channel picture; throws std::bad_alloc when the memory cannot be had.
  MultiplImgObject(int32_t width, int32_t height, int bitsPerPixel, const void* data);
  MultiplImgObject(const MultiplImgObject& image) = default;

  const char* GetRuntimeClassName() const override { return "MultiplImgObject"; }

  // Sample width by bits per pixel:
  bool GainOffset(double x, int64_t offset);             // ((v × k) >> 10) + offset
  bool MulImageDiv(const MultiplImgObject& other, double x);  // ((v × o) / k) >> 10
  bool MulDivImage(double x, const MultiplImgObject& other);  // ((k × v) / o) >> 10
  bool AddAt(int32_t column, int32_t row, int64_t n);    // one sample: v + n
  // Sample width by bits per channel:
  bool AddConst(int64_t n);
  bool AddImage(const MultiplImgObject& other);  // other may be narrower (16/32-bit pictures)
  bool SubConst(int64_t n);
  bool SubImage(const MultiplImgObject& other);
  bool Gain(double x);
  bool MulImage(const MultiplImgObject& other);
  bool DivConst(double x);                      // (v / k) >> 10
  bool DivImage(const MultiplImgObject& other);  // v / o; a zero divisor gives the largest value

  // 16- or 32-bit samples to an 8-bit one-channel picture through a window of top bits.
  bool ToByte(int window);
  // Block averages down to columns × rows samples of one-channel pictures.
  bool Bin(int32_t columns, int32_t rows);

  // Bytes per sample by bits per pixel or by bits per channel (0 for other widths).
  int SampleBytesPerPixel() const;
  int SampleBytesPerChannel() const;
};

}  // namespace ulvo
