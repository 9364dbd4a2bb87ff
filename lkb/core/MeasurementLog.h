#pragma once
// The text log of one video window's measurements: a header about the file, then one block
// per finished measurement, calibration and frame-rate change. Saved with CR LF line ends.

#include <ctime>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lkb/core/Calibration.h"
#include "lkb/core/Formulas.h"
#include "lkb/core/MeasurePoint.h"
#include "lkb/core/NumberText.h"

namespace lkb {

inline constexpr std::string_view kLogFileSuffix = "_LKB_Result.txt";
inline constexpr std::string_view kMakerName = "Trevane";

struct LogStyle {
  NumberStyle number;
  char dateSeparator = '/';
  char timeSeparator = ':';
};

class MeasurementLog {
 public:
  explicit MeasurementLog(LogStyle style = {}) : style_(style) {}

  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

  // The header, with the local date and time of `now`.
  void writeHeader(std::string_view filePath, int frameRate, const Calibration& cal,
                   std::time_t now);
  // The log's own "Clear": empties it and writes the header again.
  void clearAndWriteHeader(std::string_view filePath, int frameRate, const Calibration& cal,
                           std::time_t now);

  // Blocks of measurement runs; each writes nothing without points.
  void writeLength(std::span<const TMeasurePoint> points, float length, const Calibration& cal);
  void writeArea(std::span<const TMeasurePoint> points, float area, const Calibration& cal);
  void writeAngle1(std::span<const TMeasurePoint> points, float radians);
  void writeAngle2(std::span<const TMeasurePoint> points, float radians);
  void writeVelocity(std::span<const TMeasurePoint> points, const Velocity& v,
                     const Calibration& cal, std::string_view velocityUnitText);

  // "Work Out" confirmed: the points, the distances and the resulting pixel size.
  void writeCalibration(std::span<const TMeasurePoint> points, float pixelDistance,
                        float calibrationDistance, const Calibration& cal);
  void writeDirectCalibration(const Calibration& cal);
  void writeFrameRate(int frameRate);
  // "Load <parameter file> ." on its own line.
  void writeLoad(std::string_view parameterFile);

  // Writes every line ended by CR LF; false when the file cannot be written completely.
  bool save(const std::filesystem::path& path) const;

 private:
  std::string number(double v) const { return formatGeneral(v, 5, style_.number); }
  void title(std::string_view text);
  void pointLines(std::span<const TMeasurePoint> points);
  void angleBlock(std::string_view titleText, std::span<const TMeasurePoint> points,
                  float radians);

  LogStyle style_;
  std::vector<std::string> lines_;
};

// The proposed log file name: the medium's file name without folder and extension, followed
// by "_LKB_Result.txt".
std::string proposedLogName(const std::filesystem::path& mediaPath);

}  // namespace lkb
