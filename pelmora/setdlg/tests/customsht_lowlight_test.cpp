// The custom shutter dialog (bounds, steps, 1/n, writing to the documents) and the custom
// low-light dialog (ranges over the cameras, read-only form, range messages).
#include <gtest/gtest.h>

#include <QDir>
#include <QRadioButton>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "common/ui/ValueRange.h"
#include "pelmora/setdlg/CustomShtDlg.h"
#include "pelmora/setdlg/LowLightDlg.h"
#include "pelmora/setdlg/tests/ParameterSetTestDoc.h"
#include "platform/window/MessageBox.h"

namespace setdlg_test {
namespace {

using namespace pelmora;
namespace pw = platform::window;

void SaveShot(QWidget& w, const char* name) {
  const QString dir = qEnvironmentVariable("TORMAVEX_TEST_OUTPUT");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  w.grab().save(dir + QStringLiteral("/") + QString::fromLatin1(name));
}

// A camera counting exposure in nanoseconds: base 1500 ns, 10000 ns at the present rate.
void NanoCamera(SetDlgTestDoc& doc, int32_t base = 1500, int32_t limit = 10000) {
  doc.m_shutterValues.unit = 1000000000;
  doc.m_shutterValues.value = base;
  doc.m_shutterValues.limits = {{2, limit}};
  doc.m_shutterValues.key = 2;
  doc.minExposure = 0.5;
}

TEST(CustomShtDlg, NanosecondCameraStepsAndOverN) {
  SetDlgTestDoc doc;
  NanoCamera(doc);
  CCustomShtDlg dialog({&doc});
  dialog.EnsureInitialised();
  EXPECT_EQ(dialog.m_singleNode, doc.m_nNode);
  EXPECT_DOUBLE_EQ(dialog.m_timeBase, 1e9);
  EXPECT_DOUBLE_EQ(dialog.m_maxExposure, 10.0);
  EXPECT_EQ(ControlText(&dialog, CCustomShtDlg::kIdExposure), "1.5");
  EXPECT_EQ(ControlText(&dialog, CCustomShtDlg::kIdRange), "0.5 - 10.0");
  EXPECT_EQ(dialog.m_n, 666666u);
  EXPECT_FALSE(IsControlEnabled(&dialog, CCustomShtDlg::kIdOverN));

  // 0.9 us grows by 0.1 us to 1.0 us, then by 1 us; 1.0 us shrinks by 0.1 us.
  SetControlText(&dialog, CCustomShtDlg::kIdExposure, "0.9");
  dialog.OnExposureSpin(-1);
  EXPECT_EQ(ControlText(&dialog, CCustomShtDlg::kIdExposure), "1.0");
  dialog.OnExposureSpin(-1);
  EXPECT_EQ(ControlText(&dialog, CCustomShtDlg::kIdExposure), "2.0");
  SetControlText(&dialog, CCustomShtDlg::kIdExposure, "1.0");
  dialog.OnExposureSpin(1);
  EXPECT_EQ(ControlText(&dialog, CCustomShtDlg::kIdExposure), "0.9");
  SetControlText(&dialog, CCustomShtDlg::kIdExposure, "9.5");
  dialog.OnExposureSpin(-1);
  EXPECT_EQ(ControlText(&dialog, CCustomShtDlg::kIdExposure), "10.0") << "held at the maximum";

  // 1/n: n = 0 shows the longest exposure; 1/500000 s is 2 us; a trailing letter is ignored.
  dialog.SelectMicros(false);
  SetControlText(&dialog, CCustomShtDlg::kIdOverN, "0");
  EXPECT_EQ(ControlText(&dialog, CCustomShtDlg::kIdExposure), "10.0");
  SetControlText(&dialog, CCustomShtDlg::kIdOverN, "500000");
  EXPECT_EQ(ControlText(&dialog, CCustomShtDlg::kIdExposure), "2.0");
  SetControlText(&dialog, CCustomShtDlg::kIdOverN, "5x");
  EXPECT_EQ(ControlText(&dialog, CCustomShtDlg::kIdExposure), "2.0");
  // A typed exposure of 0 is taken as the shortest one (nothing is divided by 0).
  dialog.SelectMicros(true);
  SetControlText(&dialog, CCustomShtDlg::kIdExposure, "0");
  EXPECT_EQ(ControlText(&dialog, CCustomShtDlg::kIdOverN), "2000000");
  SaveShot(dialog, "custom-shutter-dialog.png");
}

TEST(CustomShtDlg, ApplyWritesEveryDocumentAndSkipsRefusals) {
  SetDlgTestDoc jd, qv8;
  NanoCamera(jd);
  NanoCamera(qv8);
  jd.m_nDocType = 6;
  qv8.m_nDocType = 1;
  qv8.m_tableEntry.devType = "qv8";
  jd.refuse.insert("CustomShutter");
  CCustomShtDlg dialog({&jd, &qv8});
  dialog.EnsureInitialised();
  EXPECT_EQ(dialog.m_singleNode, 0);
  EXPECT_DOUBLE_EQ(dialog.m_maxExposure, 10.0);
  SetControlText(&dialog, CCustomShtDlg::kIdExposure, "2.5");
  EXPECT_TRUE(dialog.Apply());
  EXPECT_EQ(jd.sets, (std::vector<std::string>{"CustomShutter=2us"})) << "refused: no CUSTOM shutter";
  EXPECT_EQ(qv8.sets, (std::vector<std::string>{"CustomShutter=2.5us", "Shutter=CUSTOM"}));

  BeepRecorder beeps;
  SetControlText(&dialog, CCustomShtDlg::kIdExposure, "11");
  EXPECT_FALSE(dialog.Apply());
  EXPECT_EQ(beeps.Beeps(), (std::vector<unsigned>{kBeepWarning}));
}

TEST(CustomShtDlg, MaximumBelowMinimumRaisesTheRangeException) {
  SetDlgTestDoc doc;
  NanoCamera(doc, 100, 300);  // 0.3 us at most
  doc.minExposure = 1.0;
  CCustomShtDlg dialog({&doc});
  EXPECT_THROW(dialog.EnsureInitialised(), Range<long>::illegal);
}

LowLightCamera Camera(int32_t current, const std::string& rate, int32_t count, bool low25 = false) {
  LowLightCamera c;
  c.current = current;
  c.frameRateText = rate;
  c.shutterValues.unit = 1000000;
  c.shutterValues.limits = {{0, count}};
  c.lowLight25 = low25;
  return c;
}

TEST(CustomLowLightDlg, RangesOverTheCameras) {
  CCustomLowLightDlg dialog({});
  LowLightCamera custom = Camera(10000, "30", 0);
  custom.customShutter = true;
  custom.customShutterText = "4000us";
  LowLightCamera subMicro = Camera(20000, "30", 0);
  subMicro.customShutter = true;
  subMicro.customShutterText = "0.5us";  // reads as 0: left out
  EXPECT_TRUE(dialog.Setup({Camera(33333, "500", 1990), custom, subMicro}));
  EXPECT_EQ(dialog.m_minRate, 100);
  EXPECT_EQ(dialog.m_maxRate, 500);
  EXPECT_EQ(dialog.m_minExposure, 1990);
  EXPECT_EQ(dialog.m_current, 20000);
}

TEST(CustomLowLightDlg, NoCameraAtTheMinimumRateIsReadOnly) {
  SetDlgTestDoc doc;
  doc.qv = true;
  doc.lowLight25 = true;
  doc.lowLightPeriod = 40000;
  doc.v["Rate"] = "20";
  doc.m_shutterValues.unit = 1000000;
  doc.m_shutterValues.limits = {{0, 40000}};
  CCustomLowLightDlg dialog({&doc});
  dialog.EnsureInitialised();
  EXPECT_TRUE(dialog.IsReadOnly());
  EXPECT_EQ(dialog.m_minRate, 25);
  EXPECT_EQ(dialog.m_maxRate, 25);
  EXPECT_FALSE(IsControlEnabled(&dialog, CCustomLowLightDlg::kIdRadioRate));
  EXPECT_EQ(ControlText(&dialog, CCustomLowLightDlg::kIdRate), "25");
  SaveShot(dialog, "custom-lowlight-dialog.png");
}

TEST(CustomLowLightDlg, OutOfRangeRateIsReportedAndValidOneCloses) {
  SetDlgTestDoc doc;
  doc.qv = true;
  doc.lowLight25 = true;
  doc.lowLightPeriod = 10000;
  doc.v["Rate"] = "1000";
  doc.m_shutterValues.unit = 1000000;
  doc.m_shutterValues.limits = {{0, 1000}};
  CCustomLowLightDlg dialog({&doc});
  dialog.EnsureInitialised();
  EXPECT_EQ(ControlText(&dialog, CCustomLowLightDlg::kIdRateRange), "25 - 1000");
  EXPECT_EQ(ControlText(&dialog, CCustomLowLightDlg::kIdRate), "100");
  EXPECT_EQ(ControlText(&dialog, CCustomLowLightDlg::kIdMicros), "10000");
  {
    pw::MessageBoxScript boxes;
    dialog.setResult(0);
    SetControlText(&dialog, CCustomLowLightDlg::kIdRate, "20");
    dialog.OnOK();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_NE(boxes.calls()[0].text.find("Range 25pps To 1000pps"), std::string::npos) << boxes.calls()[0].text;
    EXPECT_EQ(dialog.result(), 0);
  }
  SetControlText(&dialog, CCustomLowLightDlg::kIdRate, "50");
  EXPECT_EQ(ControlText(&dialog, CCustomLowLightDlg::kIdMicros), "9996") << "held at the longest exposure";
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_EQ(dialog.FormatRate(), "100pps") << "50 pps lies below 1000000 / 9996 and is raised to it";
}

}  // namespace
}  // namespace setdlg_test
