// The range input dialogs of the parameter grid and the recording mode and blocks dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/setdlg/RangeInputDlg.h"
#include "pelmora/setdlg/RecTrigModeBlocksDlg.h"
#include "pelmora/setdlg/tests/ParameterSetTestDoc.h"
#include "platform/window/MessageBox.h"

namespace setdlg_test {
namespace {

using namespace pelmora;
namespace pw = platform::window;

void SaveRangeShot(QWidget& w, const char* name) {
  const QString dir = qEnvironmentVariable("TORMAVEX_TEST_OUTPUT");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  w.grab().save(dir + QStringLiteral("/") + QString::fromLatin1(name));
}

struct GridFake {
  CameraGridLink Link() {
    CameraGridLink link;
    link.isOnline = [this] { return online; };
    link.refreshPage = [this] { ++refreshes; };
    link.confirmFrameCounterForEst = [this] { ++confirms; };
    return link;
  }
  bool online = true;
  int refreshes = 0;
  int confirms = 0;
};

TEST(RangeInputDlg, SceneShowsOneCameraOrTheCollectiveSetup) {
  SetDlgTestDoc a, b;
  a.v["Item1"] = "42";
  b.v["Item1"] = "7";
  b.SetActiveInFrame(true);
  a.SetActiveInFrame(false);
  GridFake grid;
  const CameraGridLink link = grid.Link();
  RecSceneDlg one({&a}, &link);
  one.EnsureInitialised();
  EXPECT_EQ(ControlText(&one, CRangeInputDlg::kIdEdit), "42");
  EXPECT_EQ(ControlText(&one, CRangeInputDlg::kIdInfo), "OnlineSetup(Individual)");
  EXPECT_EQ(ControlText(&one, CRangeInputDlg::kIdRange), "0 - 65535");
  EXPECT_EQ(one.windowTitle(), QStringLiteral("Scene No."));
  SaveRangeShot(one, "range-input-scene-dialog.png");

  RecSceneDlg two({&a, &b}, &link);
  two.EnsureInitialised();
  EXPECT_EQ(ControlText(&two, CRangeInputDlg::kIdEdit), "");
  EXPECT_EQ(ControlText(&two, CRangeInputDlg::kIdInfo), "OnlineSetup(Collective)");
  EXPECT_EQ(two.m_spinStart, 7) << "the active document's value";
  // The up arrow reports -1 and adds one; the minimum holds.
  two.OnSpin(-1);
  EXPECT_EQ(ControlText(&two, CRangeInputDlg::kIdEdit), "8");
  SetControlText(&two, CRangeInputDlg::kIdEdit, "0");
  two.OnSpin(1);
  EXPECT_EQ(ControlText(&two, CRangeInputDlg::kIdEdit), "0");
}

TEST(RangeInputDlg, WritesOnlineOrOfflineAndReportsTheFirstRefusalOnce) {
  SetDlgTestDoc a, b, c;
  b.refuse.insert("Item0");
  c.refuse.insert("Item0");
  GridFake grid;
  const CameraGridLink link = grid.Link();
  DevIdDlg dialog({&a, &b, &c}, &link);
  dialog.EnsureInitialised();
  SetControlText(&dialog, CRangeInputDlg::kIdEdit, "12");
  pw::MessageBoxScript boxes;
  EXPECT_TRUE(dialog.DoOK());
  EXPECT_EQ(a.sets, (std::vector<std::string>{"Item0=12"}));
  EXPECT_EQ(b.sets, (std::vector<std::string>{"Item0=12"}));
  EXPECT_EQ(c.sets, (std::vector<std::string>{"Item0=12"})) << "every target is written";
  EXPECT_EQ(boxes.calls().size(), 1u) << "one report for both refusals";
  EXPECT_EQ(grid.refreshes, 1);

  grid.online = false;
  a.sets.clear();
  SetControlText(&dialog, CRangeInputDlg::kIdEdit, "   ");
  EXPECT_TRUE(dialog.DoOK()) << "blanks write nothing and still close";
  EXPECT_TRUE(a.sets.empty());
  SetControlText(&dialog, CRangeInputDlg::kIdEdit, "3");
  dialog.DoOK();
  EXPECT_EQ(a.sets, (std::vector<std::string>{"Offline0=3"}));
}

TEST(RangeInputDlg, SegmentDigitsAndRange) {
  SetDlgTestDoc a, b;
  a.segmentCount = 4;
  b.segmentCount = 8;
  b.m_nDocType = 6;
  b.SetState("MENU");  // a JD camera in MENU does not count
  GridFake grid;
  const CameraGridLink link = grid.Link();
  CurSegmentDlg dialog({&a, &b}, &link);
  EXPECT_EQ(dialog.m_maximum, 4);
  dialog.EnsureInitialised();
  EXPECT_EQ(ControlText(&dialog, CRangeInputDlg::kIdRange), "1 - 4");
  struct Row {
    const char* text;
    bool accepted;
    const char* written;
  } rows[] = {{"3rd", true, "3"}, {"x3", false, nullptr}, {"5", false, nullptr}, {"", false, nullptr}};
  for (const Row& r : rows) {
    a.sets.clear();
    pw::MessageBoxScript boxes;
    SetControlText(&dialog, CRangeInputDlg::kIdEdit, r.text);
    EXPECT_EQ(dialog.DoOK(), r.accepted) << r.text;
    if (r.accepted) {
      EXPECT_EQ(a.sets, (std::vector<std::string>{std::string("Item29=") + r.written}));
      EXPECT_EQ(grid.confirms, 1);
    } else {
      ASSERT_EQ(boxes.calls().size(), 1u) << r.text;
      EXPECT_NE(boxes.calls()[0].text.find("( 1 to 4 )"), std::string::npos) << boxes.calls()[0].text;
    }
  }
}

TEST(RangeInputDlg, SegmentDialogFollowsEachGenerationAfterTheChange) {
  // Whatever the dialog's result, a JD camera with recorded data moves to its position again
  // and the other generations refresh their frame and position themselves.
  SetDlgTestDoc jd, jdEmpty, v5;
  jd.m_nDocType = jdEmpty.m_nDocType = 6;
  jd.currentPos = {1, 20};
  jdEmpty.memoryEmpty = true;
  v5.m_nDocType = 1;
  UiHooks h = GetUiHooks();
  h.runModal = [](QDialog&) { return kIdCancel; };
  ScopedUiHooks hooks(h);
  GridFake grid;
  const CameraGridLink link = grid.Link();
  CurSegmentDlg dialog({&jd, &jdEmpty, &v5}, &link);
  dialog.DoModal();
  EXPECT_EQ(jd.sets, (std::vector<std::string>{"Pos=1,20"}));
  EXPECT_TRUE(jdEmpty.sets.empty());
  EXPECT_EQ(v5.sets, (std::vector<std::string>{"RefreshPlay"}));
}

TEST(RangeInputDlg, AeCycleAndExposurePhaseRunOnlyWithTargets) {
  SetDlgTestDoc none, withCycle, withPhase;
  withCycle.v["Item67"] = "500";
  withPhase.v["Phase"] = "90";
  RecAECycleDlg noTarget({&none}, nullptr);
  EXPECT_EQ(noTarget.DoModal(), -1);
  RecEXPPHSDlg noPhase({&none}, nullptr);
  EXPECT_EQ(noPhase.DoModal(), -1);
  RecAECycleDlg cycle({&none, &withCycle}, nullptr);
  EXPECT_EQ(cycle.m_docs, (std::vector<CDevCtlDoc*>{&withCycle}));
  cycle.EnsureInitialised();
  EXPECT_EQ(ControlText(&cycle, CRangeInputDlg::kIdRange), "125 - 999999msec");
  RecEXPPHSDlg phase({&none, &withPhase}, nullptr);
  EXPECT_EQ(phase.m_docs, (std::vector<CDevCtlDoc*>{&withPhase}));
  EXPECT_EQ(phase.m_maximum, 359);
}

// The frame-size question of the blocks dialog answered without showing it.
struct NoFszQuestion {
  NoFszQuestion() {
    SetFszQuestion([this](QWidget*, const std::string&, const std::string&, const std::string&,
                          const std::string&) { return ++asked, 1; });
  }
  ~NoFszQuestion() { SetFszQuestion(nullptr); }
  int asked = 0;
};

void BlockLists(SetDlgTestDoc& doc) {
  doc.lists["Mode"] = {"NORMAL", "BURST", "MULTI(A)", "MULTI(C)"};
  doc.lists["Blocks"] = {"1", "2", "4", "8"};
}

std::vector<std::string> Items(QComboBox* combo) {
  std::vector<std::string> out;
  for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
  return out;
}

TEST(BlockChgDlg, ModeSwitchFillsTheBlockCounts) {
  NoFszQuestion question;
  SetDlgTestDoc doc;
  BlockLists(doc);
  doc.v["Mode"] = "MULTI(C)";
  doc.v["Blocks"] = "4";
  CBlockChgDlg dialog(&doc, nullptr, false);
  dialog.EnsureInitialised();
  auto* mode = Control<QComboBox>(&dialog, CBlockChgDlg::kIdMode);
  auto* blocks = Control<QComboBox>(&dialog, CBlockChgDlg::kIdBlocks);
  EXPECT_EQ(mode->currentText(), QStringLiteral("MULTI(C)"));
  EXPECT_EQ(blocks->currentText(), QStringLiteral("4"));
  EXPECT_EQ(Items(blocks), (std::vector<std::string>{"2", "4", "8"}));
  EXPECT_TRUE(blocks->isEnabled());
  SaveRangeShot(dialog, "blocks-dialog.png");

  mode->setCurrentIndex(0);  // NORMAL: one block
  EXPECT_EQ(Items(blocks), (std::vector<std::string>{"1", "2", "4", "8"}));
  EXPECT_EQ(blocks->currentText(), QStringLiteral("1"));
  EXPECT_FALSE(blocks->isEnabled());

  SetDlgTestDoc fresh;
  BlockLists(fresh);
  fresh.v["Mode"] = "NORMAL";
  fresh.v["Blocks"] = "1";
  fresh.lastBlocks = 8;
  CBlockChgDlg second(&fresh, nullptr, false);
  second.EnsureInitialised();
  auto* mode2 = Control<QComboBox>(&second, CBlockChgDlg::kIdMode);
  mode2->setCurrentIndex(2);  // MULTI(A)
  EXPECT_EQ(Control<QComboBox>(&second, CBlockChgDlg::kIdBlocks)->currentText(), QStringLiteral("8"))
      << "the block count last requested on the camera";
  fresh.lastBlocks = 1;
  mode2->setCurrentIndex(0);
  CBlockChgDlg third(&fresh, nullptr, false);
  third.EnsureInitialised();
  Control<QComboBox>(&third, CBlockChgDlg::kIdMode)->setCurrentIndex(3);
  EXPECT_EQ(Control<QComboBox>(&third, CBlockChgDlg::kIdBlocks)->currentText(), QStringLiteral("2"));
}

TEST(BlockChgDlg, OneWritePerPhysicalCameraAndOneRefusalReport) {
  NoFszQuestion question;
  SetDlgTestDoc qvHead1, qvHead2, jd1, jd2;
  for (SetDlgTestDoc* d : {&qvHead1, &qvHead2, &jd1, &jd2}) BlockLists(*d);
  qvHead1.qv = qvHead2.qv = true;
  qvHead1.m_tableEntry.devType = qvHead2.m_tableEntry.devType = "qv5";
  qvHead1.m_tableEntry.cid = qvHead2.m_tableEntry.cid = "CID1";
  jd1.m_nDocType = jd2.m_nDocType = 6;
  GridFake grid;
  const CameraGridLink link = grid.Link();
  CBlockChgDlg dialog({&qvHead1, &qvHead2, &jd1, &jd2}, &link, true);
  dialog.SetInfoText(FormatSetupModeText(true, true));
  dialog.EnsureInitialised();
  auto* mode = Control<QComboBox>(&dialog, CBlockChgDlg::kIdMode);
  EXPECT_EQ(mode->currentIndex(), -1) << "several documents: nothing selected";
  {
    pw::MessageBoxScript boxes;
    EXPECT_FALSE(dialog.DoOK());
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, "There is an item that has not been selected. \n");
  }
  mode->setCurrentIndex(2);  // MULTI(A), two blocks
  EXPECT_TRUE(dialog.DoOK());
  EXPECT_EQ(qvHead1.sets, (std::vector<std::string>{"ModeAndBlocks=MULTI(A) 2"}));
  EXPECT_TRUE(qvHead2.sets.empty()) << "the same camera is written once";
  EXPECT_EQ(jd1.sets.size(), 1u);
  EXPECT_EQ(jd2.sets.size(), 1u) << "JD documents are always written";
  EXPECT_EQ(grid.refreshes, 1);
}

}  // namespace
}  // namespace setdlg_test
