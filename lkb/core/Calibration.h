#pragma once
// The program-wide calibration (image pixels per unit and the unit's name) and the logic of
// its two dialogs: by two picked points and a typed distance, or by a typed pixel size.

#include <string>
#include <string_view>

#include "lkb/core/MeasurePoint.h"
#include "lkb/core/NumberText.h"

namespace lkb {

struct Calibration {
  float CalFactor = 1;             // image pixels per unit
  std::string CalUnits = "pixel";  // unit name
};

bool isPixelUnit(std::string_view units);

// Distance in pixels between the two calibration points: a point counts sub-pixel when both
// its SubX and SubY are non-zero; with one such point the other counts by its integer
// position only when its SubX and SubY are both 0; otherwise both count by their pixels.
float calibrationPixelDistance(const TMeasurePoint& a, const TMeasurePoint& b);

// "1 pixel = " + (1 / CalFactor, 5 significant digits, `decimals` decimals) + " " + CalUnits.
std::string calibrationLabel(const Calibration& cal, int decimals, NumberStyle style = {});

// The "Work Out" dialog. It works on the program's calibration as the user types; Cancel puts
// back the calibration it started with.
class CalDialogModel {
 public:
  CalDialogModel(Calibration& cal, const TMeasurePoint& first, const TMeasurePoint& second,
                 NumberStyle style = {});

  void setDistanceText(std::string_view text);
  void setUnits(std::string_view units);
  void cancel();

  const std::string& unitsShown() const { return cal_.CalUnits; }
  std::string calText() const { return calText_; }
  bool okEnabled() const;
  float calibrationDistance() const { return calibrationDistance_; }
  float pixelDistance() const { return pixelDistance_; }

 private:
  void refreshText();

  Calibration& cal_;
  Calibration original_;
  TMeasurePoint first_;
  TMeasurePoint second_;
  NumberStyle style_;
  std::string distanceText_;
  float calibrationDistance_ = 1;
  float pixelDistance_ = 1;
  std::string calText_;
};

// The "Set Direct" dialog: the size of one pixel in a unit.
class DirectCalModel {
 public:
  static constexpr std::string_view kInvalidValueMessage = "Please enter vaild value.";

  explicit DirectCalModel(const Calibration& cal);
  double initialValue() const { return initialValue_; }
  const std::string& initialUnits() const { return initialUnits_; }
  // Whether the dialog may close with this value (by OK or Cancel): only above 0.
  static bool mayClose(double value);
  // OK: the calibration with the typed pixel size; false (and nothing changes) when the value
  // is not above 0.
  static bool apply(Calibration& cal, double value, std::string_view units);

 private:
  double initialValue_ = 1;
  std::string initialUnits_;
};

}  // namespace lkb
