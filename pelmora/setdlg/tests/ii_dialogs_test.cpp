// The image-intensifier value dialogs: custom gate (units, limits, trimming), custom gain and
// the multiple-exposure dialog of the camera grid (frequency and interval limits, what OK
// writes), on scripted JD cameras.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "common/ui/DialogControls.h"
#include "pelmora/setdlg/GateDlg.h"
#include "pelmora/setdlg/IICustomGainDlg.h"
#include "pelmora/setdlg/MultiExposureSettingDlg.h"
#include "pelmora/setdlg/tests/IITestDoc.h"
#include "platform/window/MessageBox.h"

namespace setdlg_test {
namespace {

using namespace pelmora;
namespace pw = platform::window;

void TypeInto(QWidget* dialog, int id, const char* text) {
  if (auto* edit = Control<QLineEdit>(dialog, id)) edit->setText(QString::fromUtf8(text));
}

TEST(GateDlg, ShowsTheGateInItsUnitTrimmed) {
  const struct {
    double ns;
    int unit;
    const char* shown;
  } rows[] = {{1500000, 2, "1.5"}, {1000, 1, "1"}, {20, 1, "0.02"}, {1500, 0, "1500"}, {9990000, 2, "9.99"},
              {2500, 1, "2.5"}};
  for (const auto& r : rows) EXPECT_EQ(CGateDlg::FormatGate(r.ns, r.unit), r.shown) << r.ns << " unit " << r.unit;

  CGateDlg dialog(CGateDlg::kModeSingle, nullptr);
  dialog.SetTimeUnit("ms");
  dialog.m_gate = 1500000;
  dialog.EnsureInitialised();
  EXPECT_EQ(ControlText(&dialog, CGateDlg::kIdEdit), "1.5");
  EXPECT_TRUE(Control<QRadioButton>(&dialog, CGateDlg::kIdMs)->isChecked());
  EXPECT_EQ(ControlText(&dialog, CGateDlg::kIdRange), "[ 0.00002 to 9.99 ] ms");
  for (auto [text, unit] : {std::pair{"us", 1}, std::pair{"ms", 2}, std::pair{"ns", 0}, std::pair{"", 0}}) {
    dialog.SetTimeUnit(text);
    EXPECT_EQ(dialog.m_unit, unit) << text;
  }
}

TEST(GateDlg, EntriesAreReadInTheCheckedUnitWithinTwentyNanosecondsToNearlyTenMilliseconds) {
  const struct {
    const char* typed;
    int unitButton;
    bool accepted;
    double ns;
    const char* message;
  } rows[] = {
      {"0.02", CGateDlg::kIdUs, true, 20, nullptr},
      {"0.019", CGateDlg::kIdUs, false, 0, "Input Error."},
      {"9.99", CGateDlg::kIdMs, true, 9990000, nullptr},
      {"9990001", CGateDlg::kIdNs, false, 0, "Input Error."},
      {"", CGateDlg::kIdNs, false, 0, "Vacant field is not allowed"},
      {"abc", CGateDlg::kIdNs, false, 0, "Input Error."},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.typed);
    pw::MessageBoxScript boxes;
    CGateDlg dialog(CGateDlg::kModeSingle, nullptr);
    dialog.m_gate = 777;
    dialog.EnsureInitialised();
    Control<QRadioButton>(&dialog, r.unitButton)->click();
    TypeInto(&dialog, CGateDlg::kIdEdit, r.typed);
    EXPECT_EQ(dialog.ReadEdit(), r.accepted);
    EXPECT_DOUBLE_EQ(dialog.m_gate, r.accepted ? r.ns : 777);
    ASSERT_EQ(boxes.calls().size(), r.message ? 1u : 0u);
    if (r.message) EXPECT_EQ(boxes.calls()[0].text, r.message);
  }
}

TEST(GateDlg, UnitSwitchKeepsTheNumberAndOkClosesEvenAfterARefusal) {
  pw::MessageBoxScript boxes;
  CGateDlg dialog(CGateDlg::kModeSingle, nullptr);
  dialog.m_gate = 100;
  dialog.EnsureInitialised();
  EXPECT_EQ(ControlText(&dialog, CGateDlg::kIdEdit), "100");
  Control<QRadioButton>(&dialog, CGateDlg::kIdUs)->click();
  EXPECT_EQ(ControlText(&dialog, CGateDlg::kIdEdit), "100") << "the number is not converted";
  EXPECT_EQ(ControlText(&dialog, CGateDlg::kIdRange), "[ 0.02 to 9990 ] us");
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_EQ(dialog.GateNanoseconds(), 100000);
  EXPECT_EQ(dialog.m_unit, 1);

  CGateDlg refused(CGateDlg::kModeSingle, nullptr);
  refused.m_gate = 5000;
  refused.EnsureInitialised();
  TypeInto(&refused, CGateDlg::kIdEdit, "5");
  refused.OnOK();
  EXPECT_EQ(refused.result(), kIdOk);
  EXPECT_EQ(refused.GateNanoseconds(), 5000) << "the caller gets the value it set";
}

TEST(GateAndGainDlg, ApplyWritesTheCustomValueToTheListOrTheOneCamera) {
  IITestDoc first, second;
  {
    CGateDlg dialog(std::vector<CDevCtlDoc*>{&first, &second});
    dialog.EnsureInitialised();
    Control<QRadioButton>(&dialog, CGateDlg::kIdUs)->click();
    TypeInto(&dialog, CGateDlg::kIdEdit, "2.5");
    dialog.OnApply();
    EXPECT_FALSE(dialog.result() == kIdOk) << "the dialog stays open";
  }
  for (IITestDoc* doc : {&first, &second}) EXPECT_EQ(doc->writes, (std::vector<std::string>{"gate CUSTOM", "customGate 2500"}));
  first.writes.clear();
  second.writes.clear();
  {
    CIICustomGainDlg dialog(CIICustomGainDlg::kModeSingle, &second);
    dialog.EnsureInitialised();
    TypeInto(&dialog, CIICustomGainDlg::kIdEdit, "64");
    dialog.OnApply();
  }
  EXPECT_TRUE(first.writes.empty());
  EXPECT_EQ(second.writes, (std::vector<std::string>{"gain CUSTOM", "customGain 64"}));
}

TEST(IICustomGainDlg, AcceptsZeroToHundred) {
  CIICustomGainDlg dialog(std::vector<CDevCtlDoc*>{});
  dialog.m_gain = 42;
  dialog.EnsureInitialised();
  EXPECT_EQ(ControlText(&dialog, CIICustomGainDlg::kIdEdit), "42");
  auto* spin = Control<QSpinBox>(&dialog, CIICustomGainDlg::kIdSpin);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->minimum(), 0);
  EXPECT_EQ(spin->maximum(), 100);
  EXPECT_EQ(spin->value(), 42);
  for (auto [typed, accepted, gain] : {std::tuple{"101", false, 42}, std::tuple{"-1", false, 42},
                                       std::tuple{"100", true, 100}, std::tuple{"0", true, 0}}) {
    pw::MessageBoxScript boxes;
    TypeInto(&dialog, CIICustomGainDlg::kIdEdit, typed);
    EXPECT_EQ(dialog.ReadEdit(), accepted) << typed;
    EXPECT_EQ(dialog.m_gain, gain) << typed;
    EXPECT_EQ(boxes.calls().size(), accepted ? 0u : 1u) << typed;
    dialog.m_gain = 42;
  }
  // The arrows step the edit's number within the range.
  TypeInto(&dialog, CIICustomGainDlg::kIdEdit, "100");
  spin->stepBy(1);
  EXPECT_EQ(ControlText(&dialog, CIICustomGainDlg::kIdEdit), "100");
  spin->stepBy(-1);
  EXPECT_EQ(ControlText(&dialog, CIICustomGainDlg::kIdEdit), "99");
}

class RecordingMultiExposureDlg : public CMultiExposureSettingDlg2 {
 public:
  using CMultiExposureSettingDlg2::CMultiExposureSettingDlg2;
  std::vector<std::pair<CDevCtlDoc*, int>> notices;

 protected:
  void NotifyParamChanged(CDevCtlDoc* doc, int paramId) override { notices.emplace_back(doc, paramId); }
};

TEST(MultiExposureSettingDlg, ShowsTheLastJdCameraAndRefusesFieldsOutOfRange) {
  IITestDoc first, last, voka;
  first.multi = true;
  first.multiText = "3 700";
  last.multiText = "5 2000";
  voka.m_nDocType = 0;
  voka.multiText = "9 9999";
  RecordingMultiExposureDlg dialog(0, {&first, &last, &voka});
  dialog.EnsureInitialised();
  EXPECT_EQ(ControlText(&dialog, CMultiExposureSettingDlg2::kIdFrequency), "5");
  EXPECT_EQ(ControlText(&dialog, CMultiExposureSettingDlg2::kIdInterval), "2000");
  EXPECT_TRUE(Control<QRadioButton>(&dialog, CMultiExposureSettingDlg2::kIdMulti)->isChecked());
  EXPECT_TRUE(IsControlEnabled(&dialog, CMultiExposureSettingDlg2::kIdFrequency));
  auto* spin = Control<QSpinBox>(&dialog, CMultiExposureSettingDlg2::kIdSpin);
  EXPECT_EQ(spin->minimum(), 1);
  EXPECT_EQ(spin->maximum(), 16);

  const struct {
    const char* frequency;
    const char* interval;
    const char* message;
  } refused[] = {
      {"0", "2000", "Repetition Frequency\nInput Error. [ 1 to 16 ] "},
      {"17", "2000", "Repetition Frequency\nInput Error. [ 1 to 16 ] "},
      {"5", "499", "Interval\nInput Error. [ 500 to 9990000 ] "},
      {"5", "9990001", "Interval\nInput Error. [ 500 to 9990000 ] "},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(std::string(r.frequency) + " " + r.interval);
    pw::MessageBoxScript boxes;
    TypeInto(&dialog, CMultiExposureSettingDlg2::kIdFrequency, r.frequency);
    TypeInto(&dialog, CMultiExposureSettingDlg2::kIdInterval, r.interval);
    dialog.OnOK();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, r.message);
    EXPECT_NE(dialog.result(), kIdOk);
  }
  EXPECT_TRUE(first.writes.empty() && last.writes.empty());

  TypeInto(&dialog, CMultiExposureSettingDlg2::kIdFrequency, "16");
  TypeInto(&dialog, CMultiExposureSettingDlg2::kIdInterval, "9990000");
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), kIdOk);
  for (IITestDoc* doc : {&first, &last}) EXPECT_EQ(doc->writes, (std::vector<std::string>{"multi 16 9990000", "mode MULTI"}));
  EXPECT_TRUE(voka.writes.empty()) << "only JD cameras";
  EXPECT_EQ(dialog.notices, (std::vector<std::pair<CDevCtlDoc*, int>>{{&first, 2055}, {&last, 2055}}));
}

TEST(MultiExposureSettingDlg, SingleWritesTheModeOnlyAndNoJdCameraMeansNothing) {
  IITestDoc jd;
  jd.multi = true;
  RecordingMultiExposureDlg dialog(0, {&jd});
  dialog.EnsureInitialised();
  Control<QRadioButton>(&dialog, CMultiExposureSettingDlg2::kIdSingle)->click();
  EXPECT_FALSE(IsControlEnabled(&dialog, CMultiExposureSettingDlg2::kIdInterval));
  TypeInto(&dialog, CMultiExposureSettingDlg2::kIdFrequency, "99");  // not read for Single
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_EQ(jd.writes, (std::vector<std::string>{"mode SINGLE"}));
  EXPECT_EQ(dialog.notices, (std::vector<std::pair<CDevCtlDoc*, int>>{{&jd, 2054}}));

  IITestDoc voka;
  voka.m_nDocType = 0;
  voka.multi = true;
  RecordingMultiExposureDlg none(0, {&voka});
  none.EnsureInitialised();
  EXPECT_EQ(ControlText(&none, CMultiExposureSettingDlg2::kIdFrequency), "0");
  EXPECT_EQ(ControlText(&none, CMultiExposureSettingDlg2::kIdInterval), "0");
  EXPECT_TRUE(Control<QRadioButton>(&none, CMultiExposureSettingDlg2::kIdSingle)->isChecked());
  none.OnOK();
  EXPECT_TRUE(voka.writes.empty());
  EXPECT_TRUE(none.notices.empty());
}

}  // namespace
}  // namespace setdlg_test
