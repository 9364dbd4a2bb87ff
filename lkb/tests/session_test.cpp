// Measurement runs and calibration picks of one window: points, prompts, results and the log
// blocks written when a run ends or is reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "lkb/core/MeasureSession.h"

namespace lkb {
namespace {

class SessionTest : public ::testing::Test {
 protected:
  int countLines(const std::string& text) const {
    return static_cast<int>(std::count(log.lines().begin(), log.lines().end(), text));
  }
  void click(int x, int y, int frame = 0, float time = 0, bool shift = false) {
    session.clickMain({x, y}, {frame, time, shift});
  }

  Calibration cal;
  MeasurementLog log;
  MeasureSession session{cal, log};
};

TEST_F(SessionTest, RunWithoutPointsWritesNoBlock) {
  for (lkb::Run run : {Run::Length, Run::Velocity, Run::Area, Run::Angle1, Run::Angle2}) {
    session.startRun(run);
    EXPECT_EQ(session.prompt(), kPromptFirst);
    session.endRun();
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SessionTest, LengthAndAreaKeepAddingPoints) {
  session.startRun(Run::Length);
  click(0, 0);
  EXPECT_EQ(session.prompt(), kPromptSecond);
  EXPECT_EQ(session.results().distance, "");
  click(3, 4);
  click(3, 10);
  EXPECT_EQ(session.results().distance, "11");
  EXPECT_EQ(session.prompt(), addAnotherPointPrompt("Length"));
  session.endRun();
  EXPECT_EQ(countLines("Total Length = 11 pixel"), 1);
  EXPECT_EQ(session.results().distance, "11");  // the last total stays shown

  session.startRun(Run::Area);
  click(0, 0);
  click(10, 0);
  EXPECT_EQ(session.prompt(), kPromptNext);
  click(10, 10);
  click(0, 10);
  EXPECT_EQ(session.results().area, "100");
  session.resetRun();  // logs and keeps the run active
  EXPECT_EQ(countLines("Total Area = 100 pixel^2"), 1);
  EXPECT_EQ(session.activeRun(), Run::Area);
  EXPECT_TRUE(session.points().empty());
}

TEST_F(SessionTest, FourthAngleClickLogsAndStartsANewAngle) {
  session.startRun(Run::Angle1);
  click(20, 0);
  click(10, 0);
  click(0, 0);
  EXPECT_EQ(session.results().angleCCW, "180");
  EXPECT_EQ(session.results().angleCW, "180");
  EXPECT_EQ(session.prompt(), depressPrompt("Angle"));
  click(50, 50);
  EXPECT_EQ(countLines(" FAngle1 MEASUREMENT"), 1);
  ASSERT_EQ(session.points().size(), 1u);
  EXPECT_EQ(session.points()[0].X, 50);
  session.setAngleDisplay(AngleDisplay::Radians);
  EXPECT_EQ(session.angleDisplay, AngleDisplay::Radians);
}

TEST_F(SessionTest, Angle2RotationalFrequencyAcrossFrames) {
  session.frameRate = 1000;
  session.startRun(Run::Angle2);
  click(10, 0, 0);
  click(0, 0, 0);
  session.setAngleDisplay(AngleDisplay::RotationalFrequency);  // not available yet
  EXPECT_EQ(session.angleDisplay, AngleDisplay::Degrees);
  click(0, -10, 250);
  click(0, 0, 250);
  EXPECT_EQ(session.results().angleCCW, "90");
  ASSERT_TRUE(session.rotationalFrequencyAvailable());
  session.setAngleDisplay(AngleDisplay::RotationalFrequency);
  EXPECT_EQ(session.results().angleCCW, "1");
  EXPECT_EQ(session.results().angleCW, "3");
  EXPECT_EQ(session.results().angleLabel, "rps");
  session.endRun();
  session.startRun(Run::Angle1);
  EXPECT_EQ(session.angleDisplay, AngleDisplay::Degrees);
}

TEST_F(SessionTest, VelocityFramesAndRefinement) {
  cal = {2, "mm"};
  session.startRun(Run::Velocity);
  click(0, 0, 0, 0.01f);
  EXPECT_EQ(session.prompt(), kPromptForward);
  EXPECT_EQ(session.results().velPos1, "x: 0  y: 0   FFrame:0");
  click(20, 0, 0, 0.01f);  // same time: refused, not kept
  EXPECT_EQ(session.message(), kMessageOtherFrame);
  EXPECT_EQ(session.points().size(), 1u);
  click(20, 0, -10, 0.0f);  // an earlier frame
  EXPECT_EQ(session.results().velocity, "-1");
  EXPECT_EQ(session.results().velLength, "10");
  session.clickZoom({20, 0}, {-10, 0.0f, false});  // refined: |Δt|
  EXPECT_EQ(session.results().velocity, "1");
  EXPECT_EQ(session.results().velPos2, "x: 20  y: 0   FFrame:-10");
  session.setVelocityUnit(4, "km/h");
  EXPECT_EQ(session.results().velocity, "3.6");
  click(5, 5, 3, 0.5f);  // a third click logs and starts again
  EXPECT_EQ(countLines("Average Velocity = 3.6 km/h"), 1);
  EXPECT_EQ(session.points().size(), 1u);
}

TEST_F(SessionTest, UncalibratedVelocityIsInPixelsPerSecond) {
  session.startRun(Run::Velocity);
  EXPECT_EQ(session.velocityUnitText, "pixel/s");
  click(0, 0, 0, 0);
  click(100, 0, 1, 0.5f);
  EXPECT_EQ(session.results().velocity, "200");
  session.endRun();
  EXPECT_EQ(countLines("Average Velocity = 200 pixel/s"), 1);
  EXPECT_EQ(session.velocityUnitText, "m/s");
}

TEST_F(SessionTest, CalibrationByPointsWithRefinement) {
  session.detail = true;
  session.startCalibration();
  EXPECT_EQ(session.calibrationStep(), 1);
  click(10, 10);
  EXPECT_EQ(session.prompt(), kPromptExact);
  EXPECT_FALSE(session.follow());
  EXPECT_EQ(session.calibrationStep(), 1);
  session.clickZoom({10.5f, 10.25f}, {});
  EXPECT_EQ(session.pos1Text(), "x: 10.5  y: 10.25");
  EXPECT_EQ(session.calibrationStep(), 2);
  EXPECT_TRUE(session.follow());
  click(110, 10);
  EXPECT_EQ(session.calibrationStep(), 3);
  EXPECT_TRUE(session.workOutEnabled());
  EXPECT_EQ(session.pos2Text(), "x: 110 y: 10");
  CalDialogModel dialog(cal, session.points()[0], session.points()[1]);
  dialog.setDistanceText("49.75");
  EXPECT_NEAR(cal.CalFactor, std::hypot(99.5, 0.25) / 49.75, 1e-6);  // both sub-pixel
  session.confirmCalibration(dialog);
  EXPECT_EQ(session.calibrationStep(), 0);
  EXPECT_TRUE(session.points().empty());
  EXPECT_EQ(countLines("Therefore 1 pixel = 0.5 mm approx."), 1);
}

TEST_F(SessionTest, CancelCalibrationOnlyWithBothPoints) {
  session.startCalibration();
  click(1, 1);
  session.cancelCalibration();
  EXPECT_EQ(session.calibrationStep(), 2);
  click(5, 5);
  session.cancelCalibration();
  EXPECT_EQ(session.calibrationStep(), 0);
  EXPECT_EQ(session.pos1Text(), kEmptyPosition);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SessionTest, ShiftSnapsClicksToTheRowOrColumn) {
  session.startRun(Run::Length);
  click(100, 100);
  click(200, 197, 0, 0, true);  // about 44 degrees: horizontal
  EXPECT_EQ(session.points().back().Y, 100);
  click(300, 197, 0, 0, true);  // about 44 degrees again from (200, 100)
  EXPECT_EQ(session.points().back().Y, 100);
  click(396, 0, 0, 0, true);    // about 46 degrees from (300, 100): vertical
  EXPECT_EQ(session.points().back().X, 300);
  EXPECT_EQ(session.points().back().Y, 0);
}

}  // namespace
}  // namespace lkb
