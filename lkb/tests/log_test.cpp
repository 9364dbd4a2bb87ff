// The measurement log: a run of measurements golden under a pinned clock and time zone,
// saved with CR LF as a "_LKB_Result.txt" sample.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lkb/core/MeasurementLog.h"

namespace lkb {
namespace {

class PinnedTimeZone {
 public:
  PinnedTimeZone() {
    if (const char* tz = std::getenv("TZ")) saved_ = tz, had_ = true;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  ~PinnedTimeZone() {
    if (had_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

std::filesystem::path outputDir() {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  std::filesystem::path dir = out ? out : std::filesystem::temp_directory_path() / "lkb-test";
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(MeasurementLog, RunOfMeasurementsGolden) {
  PinnedTimeZone tz;
  const std::time_t now = 1797510896;  // 2026-12-17 12:34:56 UTC
  MeasurementLog log({{','}, '.', ':'});
  Calibration cal;
  log.writeHeader("rec/shot_0001.pkvd", 1000, cal, now);

  const std::vector<TMeasurePoint> calPoints = {mainViewPoint(10, 10, 5, 0.005f),
                                                mainViewPoint(110, 10, 5, 0.005f)};
  CalDialogModel dialog(cal, calPoints[0], calPoints[1]);
  dialog.setDistanceText("50");
  log.writeCalibration(calPoints, dialog.pixelDistance(), dialog.calibrationDistance(), cal);

  const std::vector<TMeasurePoint> length = {mainViewPoint(0, 0, 7, 0.007f),
                                             zoomViewPoint(30.5f, 40, 7, 0.007f)};
  log.writeLength(length, totalLength(length, cal.CalFactor), cal);
  const std::vector<TMeasurePoint> angle = {mainViewPoint(10, 0, 8, 0.008f),
                                            mainViewPoint(0, 0, 8, 0.008f),
                                            mainViewPoint(0, 10, 8, 0.008f)};
  log.writeAngle1(angle, angle1(angle[0], angle[1], angle[2]));
  const std::vector<TMeasurePoint> vel = {mainViewPoint(0, 0, 0, 0), mainViewPoint(20, 0, 10, 0.01f)};
  log.writeVelocity(vel, *averageVelocity(vel[0], vel[1], cal.CalFactor, cal.CalUnits, 0, false),
                    cal, "m/s");
  log.writeArea({}, 0, cal);  // a run without points writes nothing
  log.writeFrameRate(500);
  log.writeLoad("normal.fcv");
  DirectCalModel::apply(cal, 0.25, "um");
  log.writeDirectCalibration(cal);

  const std::vector<std::string> expected = {
      " L.K.B. MEASUREMENT LOGFILE",
      " Created  17.12.2026   12:34:56",
      " Trevane",
      "",
      "*****************************",
      "  General Info",
      "*****************************",
      "FileName = rec/shot_0001.pkvd",
      "FrameRate = 1000 fps",
      "1 pixel = 1 pixel",
      "",
      "*****************************",
      " CALIBRATION",
      "*****************************",
      "Point1:  X 10  Y 10  FFrame 5  Time 5 msec",
      "Point2:  X 110  Y 10  FFrame 5  Time 5 msec",
      "Real distance between points: 100 pixels",
      "Selected units: mm",
      "User defined distance between points: 50 mm",
      "Therefore 1 pixel = 0,5 mm approx.",
      "",
      "*****************************",
      " LENGTH MEASUREMENT",
      "*****************************",
      "Point1:  X 0  Y 0  FFrame 7  Time 7 msec",
      "Point2:  X 30,5  Y 40  FFrame 7  Time 7 msec",
      "Total Length = 25,151 mm",
      "",
      "*****************************",
      " FAngle1 MEASUREMENT",
      "*****************************",
      "Point1:  X 10  Y 0  FFrame 8  Time 8 msec",
      "Point2:  X 0  Y 0  FFrame 8  Time 8 msec",
      "Point3:  X 0  Y 10  FFrame 8  Time 8 msec",
      "Angle(cw)  = 90 degrees (1,5708 radians)",
      "Angle(ccw) = 270 degrees (4,7124 radians)",
      "",
      "*****************************",
      " Average Velocity MEASUREMENT",
      "*****************************",
      "Point1:  X 0  Y 0  FFrame 0  Time 0 msec",
      "Point2:  X 20  Y 0  FFrame 10  Time 10 msec",
      "Distance = 10 mm",
      "Delta Time = 10 msec",
      "Average Velocity = 1 m/s",
      "",
      "*****************************",
      " Set FFrame Rate ",
      "*****************************",
      "FrameRate = 500 fps",
      "",
      "Load normal.fcv .",
      "*****************************",
      " CALIBRATION",
      "*****************************",
      "Entered 2D Calibration Value directly.",
      "1 pixel = 0,25 um",
      "",
  };
  EXPECT_EQ(log.lines(), expected);

  const std::filesystem::path file = outputDir() / proposedLogName("rec/shot_0001.pkvd");
  ASSERT_TRUE(log.save(file));
  std::ifstream in(file, std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string joined;
  for (const std::string& line : expected) joined += line + "\r\n";
  EXPECT_EQ(saved, joined);

  log.clearAndWriteHeader("other.avi", 30, cal, now);
  EXPECT_EQ(log.lines().size(), 11u);
  EXPECT_EQ(log.lines()[7], "FileName = other.avi");
}

TEST(MeasurementLog, ProposedNameAndUnwritableFile) {
  EXPECT_EQ(proposedLogName("a/b/shot_0001.tif"), "shot_0001_LKB_Result.txt");
  EXPECT_EQ(proposedLogName("clip.x.avi"), "clip.x_LKB_Result.txt");
  EXPECT_EQ(proposedLogName("noext"), "noext_LKB_Result.txt");
  MeasurementLog log;
  log.writeFrameRate(30);
  EXPECT_FALSE(log.save(outputDir() / "missing-folder" / "x.txt"));
}

}  // namespace
}  // namespace lkb
