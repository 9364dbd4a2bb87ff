// The custom trigger dialogs: frames, percent and times kept in step, each accepted change
// sent, refusals shown as before, and the DA-8 and VOKA Eye ranges.
#include <gtest/gtest.h>

#include <QDir>
#include <QSlider>

#include "common/ui/DialogControls.h"
#include "common/ui/FrameNoEdit.h"
#include "pelmora/setdlg/CustomTrigDlg.h"
#include "pelmora/setdlg/tests/ParameterSetTestDoc.h"

namespace setdlg_test {
namespace {

using namespace pelmora;
using D = CCustomTriggerDlg;

struct TriggerFixture {
  TriggerFixture() {
    doc.v["Rate"] = "1000*";
    doc.recordFrames = 1001;
    doc.triggerValue = 250;
  }
  SetDlgTestDoc doc;
};

TEST(CustomTriggerDlg, ShowsThePositionEverywhere) {
  TriggerFixture f;
  D dialog(&f.doc, 0);
  dialog.EnsureInitialised();
  EXPECT_EQ(dialog.m_frameRate, 1000);
  EXPECT_EQ(dialog.m_afterRange, 1000);
  EXPECT_EQ(ControlText(&dialog, D::kIdBeginFrame), "-250");
  EXPECT_EQ(ControlText(&dialog, D::kIdEndFrame), "+750");
  EXPECT_EQ(ControlText(&dialog, D::kIdPercent), "+25.000000");
  EXPECT_EQ(ControlText(&dialog, D::kIdBeginTime), "-0000.250000");
  EXPECT_EQ(ControlText(&dialog, D::kIdEndTime), "+0000.750000");
  EXPECT_EQ(dialog.m_slider->value(), 250);
  EXPECT_EQ(dialog.m_slider->minimum(), -1000);
  D fine(&f.doc, 1);
  fine.EnsureInitialised();
  EXPECT_EQ(ControlText(&fine, D::kIdEndTime), "+0000.7500000") << "the 100 ns digit";
  const QString dir = qEnvironmentVariable("TORMAVEX_TEST_OUTPUT");
  if (!dir.isEmpty()) {
    QDir().mkpath(dir);
    dialog.grab().save(dir + QStringLiteral("/custom-trigger-dialog.png"));
  }
}

TEST(CustomTriggerDlg, TypedValuesAreSentOrRestored) {
  TriggerFixture f;
  D dialog(&f.doc, 0);
  dialog.EnsureInitialised();
  struct Row {
    int edit;
    const char* text;
    int32_t position;  // after the edit was applied
    const char* sent;  // the value sent, or null
  } rows[] = {
      {D::kIdPercent, "50", 500, "500"},
      {D::kIdPercent, "12abc", 120, "120"},        // read as far as it parses
      {D::kIdPercent, "150", 120, nullptr},        // beyond the range: restored
      {D::kIdBeginFrame, "-300", 300, "300"},
      {D::kIdBeginFrame, "12abc", 300, nullptr},   // not a number: nothing happens
      {D::kIdEndFrame, "+900", 100, "100"},
      {D::kIdBeginTime, "-0.0004", 0, "0"},        // 0.4 frames round to 0
      {D::kIdBeginTime, "-0.0006", 1, "1"},        // 0.6 frames round to 1
      {D::kIdEndTime, "0.5", 500, "500"},
      {D::kIdEndTime, "-0.1", 500, nullptr},
      {D::kIdBeginFrame, "+200", -200, "-200"},    // a delay of 200 frames
      {D::kIdBeginFrame, "+1001", -200, nullptr},  // beyond the delay limit
  };
  for (const Row& r : rows) {
    f.doc.sets.clear();
    SetControlText(&dialog, r.edit, r.text);
    dialog.ApplyEdit(r.edit);
    EXPECT_EQ(dialog.m_position, r.position) << r.edit << " " << r.text;
    if (r.sent) {
      EXPECT_EQ(f.doc.sets, (std::vector<std::string>{std::string("TriggerValue=") + r.sent})) << r.text;
    } else {
      EXPECT_TRUE(f.doc.sets.empty()) << r.text;
    }
  }
  EXPECT_EQ(ControlText(&dialog, D::kIdBeginFrame), "+200");
  // A refusal shows the previous position again; a disconnected camera refuses everything.
  f.doc.refuse.insert("TriggerValue");
  SetControlText(&dialog, D::kIdBeginFrame, "-10");
  dialog.ApplyEdit(D::kIdBeginFrame);
  EXPECT_EQ(dialog.m_position, -200);
  EXPECT_EQ(ControlText(&dialog, D::kIdBeginFrame), "+200");
  f.doc.refuse.clear();
  f.doc.connected = false;
  f.doc.sets.clear();
  dialog.SetPosition(5);
  EXPECT_TRUE(f.doc.sets.empty());
  EXPECT_EQ(dialog.m_position, -200);
}

TEST(CustomTriggerDlg, SliderSendsAtTheEndOfTheScrollAndCancelKeepsIt) {
  TriggerFixture f;
  D dialog(&f.doc, 0);
  dialog.EnsureInitialised();
  dialog.HandleScroll(5, 600);  // tracking: shown, not sent
  EXPECT_EQ(ControlText(&dialog, D::kIdBeginFrame), "-600");
  EXPECT_TRUE(f.doc.sets.empty());
  dialog.HandleScroll(8, 600);
  EXPECT_EQ(f.doc.sets, (std::vector<std::string>{"TriggerValue=600"}));
  dialog.OnCancel();
  EXPECT_EQ(f.doc.triggerValue, 600) << "Cancel does not restore the old position";
  f.doc.sets.clear();
  D again(&f.doc, 0);
  again.EnsureInitialised();
  again.OnOK();
  EXPECT_EQ(f.doc.sets, (std::vector<std::string>{"TriggerValue=600"})) << "OK sends the position once more";
}

TEST(CustomTriggerDlg, DelayRangesOfTheDa8AndTheVokaEye) {
  TriggerFixture f;
  f.doc.triggerValue = -5000;
  CQv8CustomTriggerDlg da8(&f.doc, 0);
  da8.m_postTriggerLimit = 0;  // below 1: 65536
  da8.EnsureInitialised();
  EXPECT_EQ(da8.m_delayLimit, 600000) << "rate x 600 is the largest";
  EXPECT_EQ(da8.m_sliderReach, 1000);
  EXPECT_EQ(da8.m_position, -5000);
  EXPECT_EQ(da8.m_slider->value(), -1000) << "the slider sits at its left end";
  SetControlText(&da8, D::kIdBeginFrame, "+70000");
  da8.ApplyEdit(D::kIdBeginFrame);
  EXPECT_EQ(da8.m_position, -70000);

  CV4CustomTrgDlg voka(&f.doc, 0);
  voka.EnsureInitialised();
  EXPECT_EQ(voka.m_position, 0) << "clamped: no delay";
  EXPECT_EQ(voka.m_slider->minimum(), 0);
  SetControlText(&voka, D::kIdBeginFrame, "+10");
  voka.ApplyEdit(D::kIdBeginFrame);
  EXPECT_EQ(voka.m_position, 0);
  SetControlText(&voka, D::kIdPercent, "-5");
  voka.ApplyEdit(D::kIdPercent);
  EXPECT_EQ(voka.m_position, 0);
}

}  // namespace
}  // namespace setdlg_test
