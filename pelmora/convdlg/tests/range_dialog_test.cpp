// The conversion range dialog: reading a field, the texts it opens with, and what OK accepts or
// refuses (every refusal leaves the dialog open with the typed texts).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "common/datetime.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "common/ui/DialogControls.h"
#include "pelmora/convdlg/FCRangeDlg.h"
#include "pelmora/convdlg/tests/TestKit.h"

namespace pelmora::testing {
namespace {

using platform::window::MessageBoxScript;

TEST(RangeDialog, ParseRangeValueTable) {
  struct Case {
    const char* text;
    bool time;
    int error;
    double value;
  };
  const double nudge = static_cast<double>(1e-11f);
  const Case cases[] = {
      {"---", false, 0, -5.0},  // the default
      {"12", false, 0, 12.0},
      {"+12", false, 0, 12.0},
      {"-3.5", false, 0, -3.5},
      {"2.5", false, 0, 2.5},
      {"2.5", true, 0, 2.5 + nudge},
      {"-2.5", true, 0, -2.5 - nudge},
      {"0", true, 0, 0.0},
      {"1e3", false, 595, 0},
      {"12a", false, 595, 0},
      {"1+2", false, 596, 0},
      {"1-2", false, 597, 0},
      {"1.2.3", false, 598, 0},
      {".5.", false, 598, 0},
  };
  for (const Case& c : cases) {
    double value = 99;
    EXPECT_EQ(CFCRangeDlg::ParseRangeValue(c.text, -5.0, c.time, value), c.error) << c.text;
    if (c.error == 0) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
  // The markers are not nudged.
  double value = 0;
  EXPECT_EQ(CFCRangeDlg::ParseRangeValue("1073.7418235", 0, true, value), 0);
  EXPECT_EQ(value, kUnsetEndTime);
}

TEST(RangeDialog, OpeningTextsByDisplayKind) {
  TestEnv env;
  {
    CFCRangeDlg frames(0.4, kUnsetEndTime, -10, 300, true);
    EXPECT_EQ(frames.beginText, "0");
    EXPECT_EQ(frames.endText, "---");
    EXPECT_EQ(frames.limitsText, "-10 TO 300");
    frames.show();
    EXPECT_EQ(ControlText(&frames, 1494), "Start. Frame [F]");
    EXPECT_EQ(ControlText(&frames, 1495), "End. Frame [F]");
    EXPECT_FALSE(ControlWidget(&frames, 1796)->isVisible());
  }
  env.options.option.frameDisp = 1;
  CFCRangeDlg times(1.5, 2.25, kUnsetBeginTime, 3.0, true);
  EXPECT_EQ(times.beginText, "+1.500000");
  EXPECT_EQ(times.endText, "+2.250000");
  EXPECT_EQ(times.limitsText, "--- TO +3.000000");
  CFCRangeDlg empty(1.5, 2.25, 0, 3.0, false);
  EXPECT_EQ(empty.beginText, "");
  times.captionText = "Save Range";
  times.labelText = "Recorded Range";
  times.show();
  EXPECT_EQ(times.windowTitle().toStdString(), "Save Range");
  EXPECT_EQ(ControlText(&times, 1439), "Recorded Range");
  EXPECT_EQ(ControlText(&times, 1494), "Start [sec]");
}

// Types the two fields and presses OK; the texts of any refusal are returned.
std::vector<std::string> TryOk(CFCRangeDlg& dialog, const std::string& begin, const std::string& end, bool& accepted) {
  MessageBoxScript script;
  Control<QLineEdit>(&dialog, 1385)->setText(QString::fromStdString(begin));
  Control<QLineEdit>(&dialog, 1386)->setText(QString::fromStdString(end));
  accepted = dialog.Validate();
  return Texts(script);
}

TEST(RangeDialog, AcceptAndRefusals) {
  TestEnv env;
  CFCRangeDlg dialog(0, 100, 0, 100, true);
  struct Case {
    const char* begin;
    const char* end;
    bool accepted;
    std::string message;
  };
  const Case cases[] = {
      {"10", "20", true, ""},
      {"20", "20", true, ""},  // a begin equal to the end passes
      {"", "20", false, "\"Start Frame\" Please input."},
      {"10", "", false, "\"End Frame\" Please input."},
      {"1x", "20", false, ConvDlgText(593) + ConvDlgText(595)},
      {"10", "2+0", false, ConvDlgText(593) + ConvDlgText(596)},
      {"-1", "20", false, ConvDlgFormat(600, "Start Frame")},
      {"10", "101", false, ConvDlgFormat(600, "End Frame")},
      {"30", "20", false, ConvDlgFormat(594, "Start Frame", "End Frame")},
      {"---", "---", true, ""},
  };
  for (const Case& c : cases) {
    bool accepted = false;
    const std::vector<std::string> shown = TryOk(dialog, c.begin, c.end, accepted);
    EXPECT_EQ(accepted, c.accepted) << c.begin << " " << c.end;
    if (c.message.empty()) {
      EXPECT_TRUE(shown.empty()) << c.begin << " " << c.end;
    } else {
      ASSERT_EQ(shown.size(), 1u) << c.begin << " " << c.end;
      EXPECT_EQ(shown[0], c.message);
    }
  }
  EXPECT_EQ(dialog.resultBegin, 0);  // "---" took the limits
  EXPECT_EQ(dialog.resultEnd, 100);
  // A refusal keeps what was typed.
  bool accepted = true;
  TryOk(dialog, "30", "20", accepted);
  EXPECT_EQ(Control<QLineEdit>(&dialog, 1385)->text().toStdString(), "30");
}

TEST(RangeDialog, MarkersAsLimitsAndTimes) {
  TestEnv env;
  env.options.option.frameDisp = 1;
  CFCRangeDlg dialog(kUnsetBeginTime, kUnsetEndTime, kUnsetBeginTime, kUnsetEndTime, true);
  bool accepted = false;
  EXPECT_TRUE(TryOk(dialog, "---", "---", accepted).empty());
  EXPECT_TRUE(accepted);
  EXPECT_EQ(dialog.resultBegin, kUnsetBeginTime);  // the limit test skips the marker
  EXPECT_EQ(dialog.resultEnd, kUnsetEndTime);
  EXPECT_TRUE(TryOk(dialog, "2.5", "3", accepted).empty());
  EXPECT_DOUBLE_EQ(dialog.resultBegin, 2.5 + static_cast<double>(1e-11f));
  // An end marker typed as the begin counts as the begin marker.
  EXPECT_TRUE(TryOk(dialog, "1073.7418235", "3", accepted).empty());
  EXPECT_EQ(dialog.resultBegin, kUnsetBeginTime);
  // Names with time display.
  EXPECT_EQ(TryOk(dialog, "", "3", accepted).at(0), "\"Start Time\" Please input.");
}

TEST(RangeDialog, ReferenceRates) {
  TestEnv env;
  CFCRangeDlg one(0, 10, 0, 10, true);
  one.useReferenceRates = true;
  one.referenceRates = {500};
  one.show();
  EXPECT_TRUE(ControlWidget(&one, 1796)->isVisible());
  EXPECT_EQ(one.referenceRate, 500);  // the only rate is taken

  CFCRangeDlg many(0, 10, 0, 10, true);
  many.useReferenceRates = true;
  many.referenceRates = {1000, 250, 500};
  many.show();
  auto* combo = Control<QComboBox>(&many, 1796);
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0).toStdString(), "250");
  bool accepted = true;
  EXPECT_EQ(TryOk(many, "1", "2", accepted), std::vector<std::string>{ConvDlgText(317)});
  EXPECT_FALSE(accepted);
  combo->setCurrentIndex(2);
  EXPECT_EQ(many.referenceRate, 1000);
  EXPECT_TRUE(TryOk(many, "1", "2", accepted).empty());
}

TEST(RangeDialog, CancelKeepsTheInitialResults) {
  TestEnv env;
  CFCRangeDlg dialog(3, 7, 0, 10, true);
  WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  EXPECT_EQ(dialog.resultBegin, 3);
  EXPECT_EQ(dialog.resultEnd, 7);
  WhenModal([](QWidget* w) {
    Control<QLineEdit>(w, 1385)->setText("4");
    static_cast<QDialog*>(w)->accept();
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_EQ(dialog.resultBegin, 4);
}

}  // namespace
}  // namespace pelmora::testing
