#include "lkb/core/Calibration.h"

#include <cmath>

namespace lkb {
namespace {

bool hasSubPixel(const TMeasurePoint& p) { return p.SubX != 0 && p.SubY != 0; }
bool hasNoSubPixel(const TMeasurePoint& p) { return p.SubX == 0 && p.SubY == 0; }

}  // namespace

bool isPixelUnit(std::string_view units) { return units == "pixel" || units == "pixels"; }

float calibrationPixelDistance(const TMeasurePoint& a, const TMeasurePoint& b) {
  const bool subA = hasSubPixel(a);
  const bool subB = hasSubPixel(b);
  long double ax = a.X, ay = a.Y, bx = b.X, by = b.Y;
  if ((subA && subB) || (subA && hasNoSubPixel(b))) {
    ax = a.SubX;
    ay = a.SubY;
  }
  if ((subA && subB) || (subB && hasNoSubPixel(a))) {
    bx = b.SubX;
    by = b.SubY;
  }
  const long double dx = ax - bx;
  const long double dy = ay - by;
  if (dx == 0) return static_cast<float>(std::fabs(dy));
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

std::string calibrationLabel(const Calibration& cal, int decimals, NumberStyle style) {
  return "1 pixel = " + formatFixed(1.0 / cal.CalFactor, 5, decimals, style) + " " + cal.CalUnits;
}

CalDialogModel::CalDialogModel(Calibration& cal, const TMeasurePoint& first,
                               const TMeasurePoint& second, NumberStyle style)
    : cal_(cal), original_(cal), first_(first), second_(second), style_(style) {
  // The dialog's unit list has no pixel unit: an uncalibrated program starts at "mm".
  if (isPixelUnit(cal_.CalUnits)) cal_.CalUnits = "mm";
  setDistanceText("");
}

void CalDialogModel::setDistanceText(std::string_view text) {
  distanceText_ = std::string(text);
  if (distanceText_.empty()) {
    pixelDistance_ = 1;
    calibrationDistance_ = 1;
    calText_ = "1 pixel = " + formatFixed(1, 5, 5, style_) + " " + cal_.CalUnits;
    return;
  }
  const auto value = parseNumber(text, style_);
  if (!value || static_cast<float>(*value) <= 0) {
    // A zero or negative distance would give a calibration every later division fails on.
    calText_ = "1 pixel = ";
    return;
  }
  const float pixels = calibrationPixelDistance(first_, second_);
  if (pixels == 0) {
    calText_ = "1 pixel = ";
    return;
  }
  calibrationDistance_ = static_cast<float>(*value);
  pixelDistance_ = pixels;
  cal_.CalFactor = static_cast<float>(static_cast<long double>(pixelDistance_) /
                                      calibrationDistance_);
  refreshText();
}

void CalDialogModel::setUnits(std::string_view units) {
  cal_.CalUnits = std::string(units);
  if (calText_ != "1 pixel = ") refreshText();
}

void CalDialogModel::refreshText() {
  calText_ = "1 pixel = " +
             formatFixed(static_cast<double>(calibrationDistance_) / pixelDistance_, 5, 5, style_) +
             " " + cal_.CalUnits;
}

bool CalDialogModel::okEnabled() const {
  return parseNumber(distanceText_, style_).has_value() && !cal_.CalUnits.empty();
}

void CalDialogModel::cancel() { cal_ = original_; }

DirectCalModel::DirectCalModel(const Calibration& cal)
    : initialValue_(1.0 / cal.CalFactor), initialUnits_(cal.CalUnits) {}

bool DirectCalModel::mayClose(double value) { return std::isfinite(value) && value > 0; }

bool DirectCalModel::apply(Calibration& cal, double value, std::string_view units) {
  if (!mayClose(value)) return false;
  cal.CalUnits = std::string(units);
  cal.CalFactor = static_cast<float>(1.0L / value);
  return true;
}

}  // namespace lkb
