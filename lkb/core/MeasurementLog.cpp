#include "lkb/core/MeasurementLog.h"

#include <cstdio>
#include <fstream>

#include "ulvolib/Utility/LocalTime.h"

namespace lkb {
namespace {

constexpr std::string_view kStars = "*****************************";

std::string twoDigits(int v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", v);
  return buffer;
}

}  // namespace

void MeasurementLog::title(std::string_view text) {
  lines_.emplace_back(kStars);
  lines_.emplace_back(text);
  lines_.emplace_back(kStars);
}

void MeasurementLog::pointLines(std::span<const TMeasurePoint> points) {
  int n = 1;
  for (const TMeasurePoint& p : points) {
    lines_.push_back("Point" + std::to_string(n++) + ":  X " + number(p.SubX) + "  Y " +
                     number(p.SubY) + "  FFrame " + std::to_string(p.FrameNumber) + "  Time " +
                     number(static_cast<float>(static_cast<long double>(p.Time) * 1000)) +
                     " msec");
  }
}

void MeasurementLog::writeHeader(std::string_view filePath, int frameRate, const Calibration& cal,
                                 std::time_t now) {
  const ulvo::LocalTime t = ulvo::toLocalTime(now);
  const std::string date = twoDigits(t.day) + style_.dateSeparator + twoDigits(t.month) +
                           style_.dateSeparator + std::to_string(t.year);
  const std::string time = std::to_string(t.hour) + style_.timeSeparator + twoDigits(t.minute) +
                           style_.timeSeparator + twoDigits(t.second);
  lines_.emplace_back(" L.K.B. MEASUREMENT LOGFILE");
  lines_.push_back(" Created  " + date + "   " + time);
  lines_.push_back(" " + std::string(kMakerName));
  lines_.emplace_back();
  title("  General Info");
  lines_.push_back("FileName = " + std::string(filePath));
  lines_.push_back("FrameRate = " + std::to_string(frameRate) + " fps");
  lines_.push_back("1 pixel = " + formatGeneral(1.0 / cal.CalFactor, 3, style_.number) + " " +
                   cal.CalUnits);
  lines_.emplace_back();
}

void MeasurementLog::clearAndWriteHeader(std::string_view filePath, int frameRate,
                                         const Calibration& cal, std::time_t now) {
  lines_.clear();
  writeHeader(filePath, frameRate, cal, now);
}

void MeasurementLog::writeLength(std::span<const TMeasurePoint> points, float length,
                                 const Calibration& cal) {
  if (points.empty()) return;
  title(" LENGTH MEASUREMENT");
  pointLines(points);
  lines_.push_back("Total Length = " + number(length) + " " + cal.CalUnits);
  lines_.emplace_back();
}

void MeasurementLog::writeArea(std::span<const TMeasurePoint> points, float area,
                               const Calibration& cal) {
  if (points.empty()) return;
  title(" AREA MEASUREMENT");
  pointLines(points);
  lines_.push_back("Total Area = " + number(area) + " " + cal.CalUnits + "^2");
  lines_.emplace_back();
}

void MeasurementLog::angleBlock(std::string_view titleText, std::span<const TMeasurePoint> points,
                                float radians) {
  if (points.empty()) return;
  title(titleText);
  pointLines(points);
  const float degrees = toDegrees(radians);
  const auto cwDegrees = static_cast<float>(360.0L - degrees);
  const auto cwRadians = static_cast<float>(2 * kPi - radians);
  lines_.push_back("Angle(cw)  = " + number(cwDegrees) + " degrees (" + number(cwRadians) +
                   " radians)");
  lines_.push_back("Angle(ccw) = " + number(degrees) + " degrees (" + number(radians) +
                   " radians)");
  lines_.emplace_back();
}

void MeasurementLog::writeAngle1(std::span<const TMeasurePoint> points, float radians) {
  angleBlock(" FAngle1 MEASUREMENT", points, radians);
}

void MeasurementLog::writeAngle2(std::span<const TMeasurePoint> points, float radians) {
  angleBlock(" ANGLE2 MEASUREMENT", points, radians);
}

void MeasurementLog::writeVelocity(std::span<const TMeasurePoint> points, const Velocity& v,
                                   const Calibration& cal, std::string_view velocityUnitText) {
  if (points.empty()) return;
  title(" Average Velocity MEASUREMENT");
  pointLines(points);
  lines_.push_back("Distance = " + number(v.distance) + " " + cal.CalUnits);
  lines_.push_back("Delta Time = " +
                   number(static_cast<float>(static_cast<long double>(v.deltaTime) * 1000)) +
                   " msec");
  lines_.push_back("Average Velocity = " + number(v.velocity) + " " +
                   std::string(velocityUnitText));
  lines_.emplace_back();
}

void MeasurementLog::writeCalibration(std::span<const TMeasurePoint> points, float pixelDistance,
                                      float calibrationDistance, const Calibration& cal) {
  title(" CALIBRATION");
  if (points.empty()) return;
  pointLines(points);
  lines_.push_back("Real distance between points: " + number(pixelDistance) + " pixels");
  lines_.push_back("Selected units: " + cal.CalUnits);
  lines_.push_back("User defined distance between points: " + number(calibrationDistance) + " " +
                   cal.CalUnits);
  lines_.push_back("Therefore 1 pixel = " +
                   formatGeneral(static_cast<double>(calibrationDistance) / pixelDistance, 3,
                                 style_.number) +
                   " " + cal.CalUnits + " approx.");
  lines_.emplace_back();
}

void MeasurementLog::writeDirectCalibration(const Calibration& cal) {
  title(" CALIBRATION");
  lines_.emplace_back("Entered 2D Calibration Value directly.");
  lines_.push_back("1 pixel = " + formatGeneral(1.0 / cal.CalFactor, 3, style_.number) + " " +
                   cal.CalUnits);
  lines_.emplace_back();
}

void MeasurementLog::writeFrameRate(int frameRate) {
  title(" Set FFrame Rate ");
  lines_.push_back("FrameRate = " + std::to_string(frameRate) + " fps");
  lines_.emplace_back();
}

void MeasurementLog::writeLoad(std::string_view parameterFile) {
  lines_.push_back("Load " + std::string(parameterFile) + " .");
}

bool MeasurementLog::save(const std::filesystem::path& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const std::string& line : lines_) out << line << "\r\n";
  out.flush();
  return static_cast<bool>(out);
}

std::string proposedLogName(const std::filesystem::path& mediaPath) {
  return mediaPath.stem().string() + std::string(kLogFileSuffix);
}

}  // namespace lkb
