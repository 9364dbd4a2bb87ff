#pragma once
// One measured point of the point-tracking mode: its number, its position relative to the
// origin in force when it was taken, the origin itself, a status and the colour under the
// pointer.

#include <cstdint>
#include <string>

namespace pelmora {

// 0x00BBGGRR.
using PointColor = std::uint32_t;

class CPointData {
 public:
  static constexpr int kNoData = -1;
  static constexpr int kDeleted = 0;
  static constexpr int kValid = 1;

  CPointData() = default;
  CPointData(const CPointData&) = default;
  CPointData& operator=(const CPointData&) = default;
  ~CPointData() = default;

  void SetX(double v) { x_ = v; }
  double GetX() const { return x_; }
  void SetY(double v) { y_ = v; }
  double GetY() const { return y_; }
  void SetX0(double v) { x0_ = v; }
  double GetX0() const { return x0_; }
  void SetY0(double v) { y0_ = v; }
  double GetY0() const { return y0_; }

  // Setting "deleted" on a point without data leaves it without data.
  void SetStatus(int status);
  int GetStatus() const { return status_; }

  // Red from bits 0-7, green 8-15, blue 16-23.
  void SetColor(PointColor color);
  void SetColorRGB(int red, int green, int blue);
  void GetColor(int& red, int& green, int& blue) const;
  // None of the three components is negative.
  bool HasColor() const { return red_ >= 0 && green_ >= 0 && blue_ >= 0; }
  void SetColorSampled(bool sampled = true) { colorSampled_ = sampled; }
  bool IsColorSampled() const { return colorSampled_; }

  void SetNumber(long number);
  void SetNumberText(const std::string& text) { number_ = text; }
  const std::string& GetNumberText() const { return number_; }
  // The number text read as a decimal integer (0 when it is none).
  int GetNumber() const;

  std::string FormatX() const;
  std::string FormatY() const;
  std::string FormatX0() const;
  std::string FormatY0() const;
  std::string FormatStatus() const;

 private:
  std::string number_;
  double x_ = 0;
  double y_ = 0;
  double x0_ = 0;
  double y0_ = 0;
  int status_ = kNoData;
  int red_ = -1;
  int green_ = -1;
  int blue_ = -1;
  bool colorSampled_ = false;
};

// A coordinate pair (reference points, origins). The first value -1.0 marks an unset pair.
struct PointPair {
  double x = -1.0;
  double y = -1.0;
};
// True when both values are equal.
bool PointPairCompare(const PointPair& a, const PointPair& b);
bool PointPairDiffers(const PointPair& a, const PointPair& b);
bool IsReferenceSet(const PointPair& pair);

// "%.2f" of a coordinate.
std::string FormatCoordinate(double value);

}  // namespace pelmora
