// Calibration by two points and a typed distance, by a direct pixel size, and its texts.
#include <gtest/gtest.h>

#include <cmath>

#include "lkb/core/Calibration.h"

namespace lkb {
namespace {

TEST(Calibration, WorkOutFromTwoPoints) {
  Calibration cal;
  CalDialogModel dialog(cal, mainViewPoint(10, 10, 0, 0), mainViewPoint(110, 10, 0, 0));
  EXPECT_EQ(dialog.unitsShown(), "mm");  // no pixel unit in the dialog's list
  EXPECT_EQ(dialog.calText(), "1 pixel = 1.00000 mm");
  EXPECT_FALSE(dialog.okEnabled());
  dialog.setDistanceText("50");
  EXPECT_FLOAT_EQ(cal.CalFactor, 2);
  EXPECT_EQ(cal.CalUnits, "mm");
  EXPECT_EQ(dialog.calText(), "1 pixel = 0.50000 mm");
  EXPECT_TRUE(dialog.okEnabled());
  dialog.setUnits("cm");
  EXPECT_EQ(dialog.calText(), "1 pixel = 0.50000 cm");
  EXPECT_EQ(calibrationLabel(cal, 4), "1 pixel = 0.5000 cm");
}

TEST(Calibration, DistanceTextsThatChangeNothing) {
  struct Case {
    const char* text;
    bool okEnabled;
  } cases[] = {{"abc", false}, {"0", true}, {"-5", true}};
  for (const Case& c : cases) {
    Calibration cal{4, "cm"};
    CalDialogModel dialog(cal, mainViewPoint(0, 0, 0, 0), mainViewPoint(30, 40, 0, 0));
    dialog.setDistanceText(c.text);
    EXPECT_EQ(dialog.calText(), "1 pixel = ") << c.text;
    EXPECT_EQ(dialog.okEnabled(), c.okEnabled) << c.text;
    EXPECT_FLOAT_EQ(cal.CalFactor, 4) << c.text;
  }
  // Two points on one pixel give no calibration (it would divide every result by 0).
  Calibration cal{4, "cm"};
  CalDialogModel same(cal, mainViewPoint(7, 7, 0, 0), mainViewPoint(7, 7, 0, 0));
  same.setDistanceText("10");
  EXPECT_FLOAT_EQ(cal.CalFactor, 4);
}

TEST(Calibration, CancelRestoresTheStartingCalibration) {
  Calibration cal{3, "pixels"};
  CalDialogModel dialog(cal, mainViewPoint(0, 0, 0, 0), mainViewPoint(0, 80, 0, 0));
  dialog.setDistanceText("20");
  dialog.setUnits("m");
  EXPECT_FLOAT_EQ(cal.CalFactor, 4);
  dialog.cancel();
  EXPECT_FLOAT_EQ(cal.CalFactor, 3);
  EXPECT_EQ(cal.CalUnits, "pixels");
}

TEST(Calibration, PixelDistanceUsesSubPixelsOnlyWhereBothAreSet) {
  const TMeasurePoint whole = mainViewPoint(10, 0, 0, 0);
  const TMeasurePoint refined = zoomViewPoint(20.4f, 0.5f, 0, 0);   // X 20, Y 0
  TMeasurePoint halfRefined = zoomViewPoint(20.4f, 0.5f, 0, 0);
  halfRefined.SubY = 0;                                              // one zero: pixels
  TMeasurePoint origin = mainViewPoint(0, 0, 0, 0);                  // SubX = SubY = 0
  EXPECT_NEAR(calibrationPixelDistance(refined, zoomViewPoint(10.4f, 0.5f, 0, 0)), 10, 1e-4);
  EXPECT_NEAR(calibrationPixelDistance(refined, origin), std::hypot(20.4f, 0.5f), 1e-4);
  EXPECT_NEAR(calibrationPixelDistance(refined, whole), 10, 1e-4);   // whole has SubY 0
  EXPECT_NEAR(calibrationPixelDistance(halfRefined, whole), 10, 1e-4);
  EXPECT_FLOAT_EQ(calibrationPixelDistance(mainViewPoint(5, 2, 0, 0), mainViewPoint(5, 9, 0, 0)), 7);
}

TEST(Calibration, Direct) {
  Calibration cal{2, "mm"};
  const DirectCalModel dialog(cal);
  EXPECT_DOUBLE_EQ(dialog.initialValue(), 0.5);
  for (double bad : {0.0, -1.0}) {
    EXPECT_FALSE(DirectCalModel::mayClose(bad));
    EXPECT_FALSE(DirectCalModel::apply(cal, bad, "cm"));
  }
  EXPECT_FLOAT_EQ(cal.CalFactor, 2);
  ASSERT_TRUE(DirectCalModel::apply(cal, 0.25, "mm"));
  EXPECT_FLOAT_EQ(cal.CalFactor, 4);
  EXPECT_EQ(calibrationLabel(cal, 2), "1 pixel = 0.25 mm");
}

}  // namespace
}  // namespace lkb
