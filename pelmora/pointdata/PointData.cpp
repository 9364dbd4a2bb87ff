#include "pelmora/pointdata/PointData.h"

#include <cstdio>
#include <cstdlib>

namespace pelmora {

std::string FormatCoordinate(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

void CPointData::SetStatus(int status) {
  if (status == kDeleted && status_ == kNoData) return;
  status_ = status;
}

void CPointData::SetColor(PointColor color) {
  SetColorRGB(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
              static_cast<int>((color >> 16) & 0xFF));
}

void CPointData::SetColorRGB(int red, int green, int blue) {
  red_ = red;
  green_ = green;
  blue_ = blue;
}

void CPointData::GetColor(int& red, int& green, int& blue) const {
  red = red_;
  green = green_;
  blue = blue_;
}

void CPointData::SetNumber(long number) { number_ = std::to_string(number); }

int CPointData::GetNumber() const { return static_cast<int>(std::strtol(number_.c_str(), nullptr, 10)); }

std::string CPointData::FormatX() const { return FormatCoordinate(x_); }
std::string CPointData::FormatY() const { return FormatCoordinate(y_); }
std::string CPointData::FormatX0() const { return FormatCoordinate(x0_); }
std::string CPointData::FormatY0() const { return FormatCoordinate(y0_); }
std::string CPointData::FormatStatus() const { return std::to_string(status_); }

bool PointPairCompare(const PointPair& a, const PointPair& b) { return a.x == b.x && a.y == b.y; }
bool PointPairDiffers(const PointPair& a, const PointPair& b) { return !PointPairCompare(a, b); }
bool IsReferenceSet(const PointPair& pair) { return pair.x != -1.0; }

}  // namespace pelmora
