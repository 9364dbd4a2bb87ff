#pragma once
// The measurement runs and calibration picks of one video window without its widgets: the
// point list, which run is active, the calibration step, the prompts, the result texts and
// the log blocks written when a run ends or is reset. The window forwards its clicks and
// buttons here and shows what this holds.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lkb/core/Calibration.h"
#include "lkb/core/Formulas.h"
#include "lkb/core/MeasurePoint.h"
#include "lkb/core/MeasurementLog.h"

namespace lkb {

enum class Run { None, Length, Velocity, Area, Angle1, Angle2 };
enum class AngleDisplay { Degrees, Radians, RotationalFrequency };

inline constexpr const char* kPromptFirst = "Please select 1st point on image";
inline constexpr const char* kPromptSecond = "Please select 2nd point on image";
inline constexpr const char* kPromptNext = "Please select next point on image";
inline constexpr const char* kPromptExact = "Please select exact location from zoomed up image";
inline constexpr const char* kPromptWorkOut =
    "Push \"Work Out\" button to set actual length between points.";
inline constexpr const char* kPromptForward = "Forward frame(s) and select 2nd point on image";
inline constexpr const char* kMessageOtherFrame = "Please add a point on the other frame.";
inline constexpr const char* kEmptyPosition = "x:    y:";
inline constexpr const char* kEmptyVelocityPosition = "x:   y:    FFrame:  ";

// "Please add another point or finish by de-pressing \"<what> Analysis\" button".
std::string addAnotherPointPrompt(const std::string& what);
// "De-press \"<what> Analysis\" button to finish\r\nor click image as 1st point to repeat next
// analysis".
std::string depressPrompt(const std::string& what);

// The prompts, the message and the angle unit names the session puts into its texts, in the
// language of the windows (English by default). "%1" in the two run prompts stands for the
// run's name.
struct SessionTexts {
  std::string first = kPromptFirst;
  std::string second = kPromptSecond;
  std::string next = kPromptNext;
  std::string exact = kPromptExact;
  std::string workOut = kPromptWorkOut;
  std::string forward = kPromptForward;
  std::string otherFrame = kMessageOtherFrame;
  std::string addAnother =
      "Please add another point or finish by de-pressing \"%1 Analysis\" button";
  std::string depress =
      "De-press \"%1 Analysis\" button to finish\r\nor click image as 1st point to repeat next "
      "analysis";
  std::string length = "Length";
  std::string area = "Area";
  std::string angle = "Angle";
  std::string velocity = "Velocity";
  std::string degrees = "degrees";
  std::string radians = "radians";
  std::string rps = "rps";
};

struct ClickContext {
  int32_t frameNumber = 0;  // absolute frame number of the shown frame
  float time = 0;           // the window's current time in seconds
  bool shift = false;
};

// What the analysis controls show; an empty text is an emptied box.
struct ResultTexts {
  std::string distance;     // DistanceEdit
  std::string area;         // AreaEdit
  std::string angleCCW;     // AngleCCWEdit
  std::string angleCW;      // AngleCWEdit
  std::string angleLabel;   // "degrees", "radians" or "rps" (as SessionTexts has them)
  std::string velocity;     // VelocityEdit
  std::string velLength;    // VelLengthEdit
  std::string velPos1 = kEmptyVelocityPosition;
  std::string velPos2 = kEmptyVelocityPosition;
};

class MeasureSession {
 public:
  MeasureSession(Calibration& cal, MeasurementLog& log, NumberStyle style = {});

  // Options and state the window sets.
  bool detail = false;          // "Enable Detail"
  int frameRate = 0;            // the window's integer frame rate
  int velocityUnitIndex = 0;    // VelocityUnitCombo's item index
  std::string velocityUnitText = "m/s";
  AngleDisplay angleDisplay = AngleDisplay::Degrees;
  SessionTexts texts;

  Run activeRun() const { return run_; }
  int calibrationStep() const { return calStep_; }
  bool follow() const { return follow_; }
  bool workOutEnabled() const { return calStep_ == 3; }
  const std::vector<TMeasurePoint>& points() const { return points_; }
  const std::string& prompt() const { return prompt_; }
  // The last message box text (cleared by the next action).
  const std::string& message() const { return message_; }
  const ResultTexts& results() const { return texts_; }
  const std::string& pos1Text() const { return pos1_; }
  const std::string& pos2Text() const { return pos2_; }
  float length() const { return length_; }
  float area() const { return area_; }
  float angleRadians() const { return angle_; }
  const Velocity& velocity() const { return velocity_; }
  bool rotationalFrequencyAvailable() const;

  void startRun(Run run);
  void endRun();
  void resetRun();

  void startCalibration();
  // "Cancel Calibration" (only at step 3) and the end after "Work Out".
  void cancelCalibration();
  // OK in "Work Out": the calibration block is written and the calibration ends.
  void confirmCalibration(const CalDialogModel& dialog);
  // OK in "Set Direct": the direct block is written.
  void confirmDirectCalibration();

  void clickMain(PixelPos pixel, const ClickContext& ctx);
  void clickZoom(SubPixelPos sub, const ClickContext& ctx);

  // Angle display switching and velocity unit changes recompute the shown values.
  void setAngleDisplay(AngleDisplay display);
  void setVelocityUnit(int index, const std::string& text);

 private:
  std::string num(double v) const { return formatGeneral(v, 5, style_); }
  std::string addAnotherPrompt(const std::string& what) const;
  std::string depressPromptFor(const std::string& what) const;
  std::string velocityPosition(const TMeasurePoint& p, bool refined) const;
  void writeBlock();
  void clearResults();
  void showResults();
  void showAngles();
  void endCalibration();
  void afterPointPrompt(bool refined);
  void computeVelocity(bool refined);

  Calibration& cal_;
  MeasurementLog& log_;
  NumberStyle style_;
  Run run_ = Run::None;
  int calStep_ = 0;
  bool follow_ = false;
  std::vector<TMeasurePoint> points_;
  std::string prompt_;
  std::string message_;
  std::string pos1_ = kEmptyPosition;
  std::string pos2_ = kEmptyPosition;
  ResultTexts texts_;
  float length_ = 0;
  float area_ = 0;
  float angle_ = 0;
  Velocity velocity_;
  float firstTime_ = 0;
  std::optional<std::pair<int, std::string>> savedVelocityUnit_;
};

}  // namespace lkb
