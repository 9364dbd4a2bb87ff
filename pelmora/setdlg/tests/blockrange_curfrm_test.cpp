// The play range dialog and the current frame dialog: the block lists, the order and range
// checks with their messages, and which cameras a position moves.
#include <gtest/gtest.h>

#include <QComboBox>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/setdlg/BlockRangeDlg.h"
#include "pelmora/setdlg/CurFrmDlg.h"
#include "pelmora/setdlg/tests/ParameterSetTestDoc.h"
#include "platform/window/MessageBox.h"

namespace setdlg_test {
namespace {

using namespace pelmora;
namespace pw = platform::window;

using Range2 = CBlockRange2Dlg;

// Runs OK and answers the messages it showed.
std::vector<std::string> BrOk(CButtonLockDlg& dialog, bool& accepted) {
  pw::MessageBoxScript boxes;
  accepted = dialog.DoOK();
  std::vector<std::string> texts;
  for (const auto& call : boxes.calls()) texts.push_back(call.text);
  return texts;
}

TEST(BlockRange2Dlg, OrderAndRangeChecks) {
  {
    Range2 one({{0, 100}}, 0, 0, 0, 0, false, "info", {}, true);
    one.EnsureInitialised();
    EXPECT_FALSE(IsControlEnabled(&one, Range2::kIdStartBlock));
    EXPECT_FALSE(IsControlEnabled(&one, Range2::kIdEndBlock));
    SetControlText(&one, Range2::kIdStartValue, "10");
    SetControlText(&one, Range2::kIdEndValue, "5");
    bool ok = true;
    const auto texts = BrOk(one, ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("Start Frame <= End Frame"), std::string::npos) << texts[0];
    SetControlText(&one, Range2::kIdEndValue, "");
    EXPECT_EQ(BrOk(one, ok), (std::vector<std::string>{"\"End Frame\" Please input."}));
  }
  Range2 two({{-50, 500}, {0, 300}}, 1, 0, 0, 0, false, "info", {}, true);
  two.EnsureInitialised();
  EXPECT_EQ(Control<QComboBox>(&two, Range2::kIdEndBlock)->currentIndex(), 1) << "the end moves to the start block";
  Control<QComboBox>(&two, Range2::kIdStartBlock)->setCurrentIndex(0);
  SetControlText(&two, Range2::kIdStartValue, "500");
  SetControlText(&two, Range2::kIdEndValue, "0");
  bool ok = false;
  EXPECT_TRUE(BrOk(two, ok).empty());
  EXPECT_TRUE(ok) << "500 lies in block 1 and 0 in block 2";
  EXPECT_EQ(two.m_startBlock, 0);
  EXPECT_EQ(two.m_endValue, 0);
  SetControlText(&two, Range2::kIdStartValue, "501");
  const auto texts = BrOk(two, ok);
  EXPECT_FALSE(ok);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("\"Start Frame\" It is outside the effective range.", 0), 0u) << texts[0];
}

TEST(BlockRange2Dlg, BothSpinsStepOnTheCommonTimeGrid) {
  // Rates 1000 and 500 share the 1000 fps grid; positions shown in seconds: both procedures
  // step through the first document's time conversion for the dialog's whole life.
  SetDlgTestDoc a, b;
  a.v["PlayRate"] = "1000";
  b.v["PlayRate"] = "500";
  const UiHooks saved = GetUiHooks();
  UiHooks hooks = saved;
  hooks.timesInSeconds = [] { return true; };
  SetUiHooks(hooks);
  {
    Range2 dialog({{0, 0.1}, {0, 0.2}}, 0, 0.05, 1, 0.15, true, "info", {&a, &b}, false);
    dialog.EnsureInitialised();
    SetControlText(&dialog, Range2::kIdStartValue, "0.05");
    SetControlText(&dialog, Range2::kIdEndValue, "0.05");
    dialog.OnSpin(Range2::kIdStartSpin, -1);
    dialog.OnSpin(Range2::kIdEndSpin, -1);
    const std::string start = ControlText(&dialog, Range2::kIdStartValue);
    EXPECT_EQ(start, ControlText(&dialog, Range2::kIdEndValue));
    EXPECT_NEAR(std::atof(start.c_str()), 0.051, 1e-9) << start;
  }
  SetUiHooks(saved);
}

struct CurFrmFixture {
  CurFrmFixture() {
    for (auto* d : {&a, &b}) {
      d->v["PlayRate"] = "1000";
      d->GetBlockList().kind = 2;
      d->GetBlockList().declaredCount = 1;
    }
    SBIITEM item;
    item.blockNo = 0, item.recStart = 0, item.recEnd = 100;
    a.GetBlockList().blocks = {item};
    item.recStart = 50, item.recEnd = 300;
    b.GetBlockList().blocks = {item};
  }
  SetDlgTestDoc a, b;
};

TEST(CurFrmDlg, MovesOnlyTheCamerasThatHoldThePosition) {
  CurFrmFixture f;
  CurFrmDlg dialog(0, {&f.a, &f.b}, false, nullptr);
  dialog.EnsureInitialised();
  ASSERT_EQ(dialog.m_ranges.size(), 1u);
  EXPECT_EQ(dialog.m_ranges[0], (BlockRangeValues{0, 300}));
  EXPECT_EQ(ControlText(&dialog, CBlockRangeDlg::kIdValue), "") << "several cameras: the edit starts empty";
  EXPECT_EQ(Control<QComboBox>(&dialog, CBlockRangeDlg::kIdBlock)->currentIndex(), 0);
  SetControlText(&dialog, CBlockRangeDlg::kIdValue, "250");
  bool ok = false;
  EXPECT_TRUE(BrOk(dialog, ok).empty());
  EXPECT_TRUE(ok);
  EXPECT_TRUE(f.a.sets.empty());
  EXPECT_EQ(f.b.sets, (std::vector<std::string>{"Pos=0,250"}));
  SetControlText(&dialog, CBlockRangeDlg::kIdValue, "300");
  EXPECT_TRUE(BrOk(dialog, ok).empty());
  EXPECT_TRUE(ok) << "the block's end is accepted";
  SetControlText(&dialog, CBlockRangeDlg::kIdValue, "301");
  const auto texts = BrOk(dialog, ok);
  EXPECT_FALSE(ok);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("( 0 to 300 )"), std::string::npos) << texts[0];
  f.b.connected = false;
  CurFrmDlg offline(0, {&f.a, &f.b}, false, nullptr);
  EXPECT_EQ(offline.m_ranges[0], (BlockRangeValues{0, 100})) << "a camera that is not connected adds no range";
}

TEST(CurFrmDlg, OneCameraStartsAtItsPosition) {
  CurFrmFixture f;
  f.a.currentPos = {0, 42};
  CurFrmDlg dialog(0, {&f.a}, true, nullptr);
  dialog.EnsureInitialised();
  EXPECT_EQ(ControlText(&dialog, CBlockRangeDlg::kIdValue), "42");
  EXPECT_EQ(ControlText(&dialog, CBlockRangeDlg::kIdRangeText), "0\xEF\xBD\x9E" "100");
}

}  // namespace
}  // namespace setdlg_test
