// The variable frame rate dialog and the recording-parameter reset question.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "FrameSettingTestDoc.h"
#include "common/ui/DialogControls.h"
#include "pelmora/setdlg/RecRateVariableDlg.h"
#include "pelmora/setdlg/RecResetMsgDlg.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace {

using framedlg_test::FrameTestDoc;
using pelmora::ControlText;
using pelmora::CRecRateVariableDlg;
using pelmora::SetControlText;
namespace pw = platform::window;

struct VariableFixture {
  FrameTestDoc doc{"1", "qv8"};
  explicit VariableFixture(int trigger = 0) {
    doc.hasTrec = true;
    doc.trecRate = "4 100";
    doc.trigEx = trigger;
  }
};

TEST(CRecRateVariableDlg, ValuesArePulledIntoTheirLimits) {
  VariableFixture f;
  CRecRateVariableDlg dialog(&f.doc, 1);
  dialog.EnsureInitialised();
  EXPECT_EQ(ControlText(&dialog, CRecRateVariableDlg::kIdLowRate), "250");
  EXPECT_EQ(ControlText(&dialog, CRecRateVariableDlg::kIdMemory), "10.000000");
  struct Ratio {
    const char* typed;
    const char* shown;
    const char* low;
  };
  for (const Ratio& r : {Ratio{"150", "100", "10"}, Ratio{"1", "2", "500"}, Ratio{"25", "25", "40"}}) {
    SetControlText(&dialog, CRecRateVariableDlg::kIdRatio, r.typed);
    dialog.OnRatioChanged();
    EXPECT_EQ(ControlText(&dialog, CRecRateVariableDlg::kIdRatio), r.shown);
    EXPECT_EQ(ControlText(&dialog, CRecRateVariableDlg::kIdLowRate), r.low);
  }
  struct Frames {
    const char* typed;
    const char* shown;
  };
  for (const Frames& h : {Frames{"0", "2"}, Frames{"1", "2"}, Frames{"2", "2"}, Frames{"5000", "1000"}, Frames{"300", "300"}}) {
    SetControlText(&dialog, CRecRateVariableDlg::kIdFrames, h.typed);
    dialog.OnFramesChanged();
    EXPECT_EQ(ControlText(&dialog, CRecRateVariableDlg::kIdFrames), h.shown) << h.typed;
  }
  EXPECT_EQ(ControlText(&dialog, CRecRateVariableDlg::kIdTime), "+0000300.000");
  EXPECT_EQ(ControlText(&dialog, CRecRateVariableDlg::kIdMemory), "30.000000");
  // The time and the memory share lead back to whole frames.
  SetControlText(&dialog, CRecRateVariableDlg::kIdTime, "12.6");
  dialog.OnTimeChanged();
  EXPECT_EQ(ControlText(&dialog, CRecRateVariableDlg::kIdFrames), "13");
  SetControlText(&dialog, CRecRateVariableDlg::kIdMemory, "0.01");
  dialog.OnMemoryChanged();
  EXPECT_EQ(ControlText(&dialog, CRecRateVariableDlg::kIdFrames), "2");
}

TEST(CRecRateVariableDlg, PreTriggerFramesGiveANegativeBeginScaledByTheRatio) {
  VariableFixture f(100);
  CRecRateVariableDlg dialog(&f.doc, 1);
  dialog.EnsureInitialised();
  EXPECT_EQ(ControlText(&dialog, CRecRateVariableDlg::kIdBeginFrame), "-100");
  EXPECT_EQ(ControlText(&dialog, CRecRateVariableDlg::kIdBeginTime), "-0000400.000");
  // End: 99 ms at full rate, then (1000 - 100 - 100) frames at a quarter of it.
  EXPECT_DOUBLE_EQ(dialog.EndTime(4, 100), 99.0 + 800.0 * 4);
  EXPECT_EQ(ControlText(&dialog, CRecRateVariableDlg::kIdEndTime), "+0003299.000");
}

TEST(CRecRateVariableDlg, OkSendsTheValuesAndARefusalKeepsItOpen) {
  VariableFixture f;
  CRecRateVariableDlg dialog(&f.doc, 1);
  dialog.EnsureInitialised();
  SetControlText(&dialog, CRecRateVariableDlg::kIdFrames, "300");
  dialog.OnFramesChanged();
  EXPECT_TRUE(dialog.DoOK());
  EXPECT_EQ(f.doc.sets, (std::vector<std::string>{"TrecRate=4 300", "TrecSwitch=ON"}));
  EXPECT_EQ(dialog.GetFrameCountText(), "300");
  EXPECT_EQ(dialog.GetSpeedRatioText(), "4");

  f.doc.refuse.insert("TrecSwitch");
  pw::MessageBoxScript script;
  EXPECT_FALSE(dialog.DoOK());
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].text, pelmora::LoadString(4148));
}

TEST(CRecResetMsgDlg, OkSendsTheResetAndTellsARefusal) {
  for (bool refused : {false, true}) {
    FrameTestDoc doc;
    if (refused) doc.refuse.insert("Reset");
    pelmora::CRecResetMsgDlg dialog(&doc);
    dialog.EnsureInitialised();
    pw::MessageBoxScript script;
    EXPECT_TRUE(dialog.DoOK());  // closes either way
    EXPECT_EQ(doc.sets, (std::vector<std::string>{"Reset="}));
    EXPECT_EQ(dialog.resetAccepted, !refused);
    EXPECT_EQ(script.calls().size(), refused ? 1u : 0u);
  }
}

}  // namespace
