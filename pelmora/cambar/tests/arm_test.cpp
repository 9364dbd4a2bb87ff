// Arming every camera and the follow-up of the modes the cameras report.
#include <gtest/gtest.h>

#include <algorithm>

#include "pelmora/cambar/tests/connect_fakes.h"

namespace cambar_test {
namespace {

using namespace pelmora;
using namespace pelmora::cambar;

constexpr WPARAM kArmStepArmForTest = 2;  // the loop's step that arms every camera

TEST(ZeloBarArm, ResultByGeneration) {
  struct Row {
    const char* name;
    bool voka;
    bool vokaArms;
    bool qv;         // the fake V5 controller never completes an arm
    bool connected;  // the cameras are connected (false: they went, and were told)
    int result;
  } rows[] = {{"no camera document: the pre-arm check refuses", false, false, false, true, 3},
              {"VOKA Eye arms", true, true, false, true, 1},
              {"VOKA Eye refuses", true, false, false, true, 2},
              {"QV refuses", false, false, true, true, 2},
              {"a VOKA Eye that went is not asked", true, false, false, false, 1},
              {"a QV generation whose cameras went is left out", false, false, true, false, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    BarFixture f;
    ConnectDoc* doc = nullptr;
    if (row.voka) {
      doc = &AddConnectDoc(f, kDocTypeVoka, 1, "voka");
      doc->Answer("ArmAndWait", row.vokaArms ? 1 : 0);
    }
    if (row.qv) doc = &AddConnectDoc(f, kDocTypeQv, 1, "qv5");
    if (doc) doc->SetConnected(row.connected);
    EXPECT_EQ(f.bar->ArmAll(), row.result);
    EXPECT_EQ(f.frame.waitDepth, row.result == 3 ? 0 : 1);  // left on for the mode follow-up
    if (row.voka) EXPECT_EQ(std::count(doc->calls.begin(), doc->calls.end(), "ArmAndWait"), row.connected ? 1 : 0);
  }
}

struct ArmFollowUpRow {
  const char* mode;
  bool loop;
  int loopStep;
  WPARAM step;  // the loop step posted, 0 none
};

TEST(ZeloBarArm, ModeFollowUpMovesTheLoopOn) {
  const ArmFollowUpRow rows[] = {{"VIEW", true, 1, 2}, {"VIEW", false, -1, 2}, {"ARM", true, 2, 3},
                           {"READY", true, 1, 9}, {"READY", true, 3, 0}};
  for (const ArmFollowUpRow& row : rows) {
    SCOPED_TRACE(std::string(row.mode) + (row.loop ? " loop" : "") + " step " + std::to_string(row.loopStep));
    BarFixture f;
    ConnectDoc& a = AddConnectDoc(f, kDocTypeWk, 1, "wk3");
    ConnectDoc& b = AddConnectDoc(f, kDocTypeWk, 2, "wk3");
    a.SetConnected(true);
    b.SetConnected(true);
    f.bar->SetConnectedCounts(0, 0, 2, 0);
    f.bar->SetConnectionComplete(true);
    f.bar->SetAutoSequence(row.loop);
    f.bar->SetLoopState(row.loopStep, 0);
    std::vector<Posted> seen;
    f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) { seen.push_back({m, w, l}); };
    a.m_strState = row.mode;
    b.m_strState = "REC";
    f.bar->OnCameraModeChanged(&a);  // not all cameras there yet
    PumpFor(5);
    EXPECT_EQ(CountPosted(seen, App(0xF), row.step), 0u);
    b.m_strState = row.mode;
    f.bar->OnCameraModeChanged(&b);
    PumpFor(5);
    EXPECT_EQ(f.bar->LastCommonMode(), row.mode);
    if (row.step != 0) {
      EXPECT_EQ(CountPosted(seen, App(0xF), row.step), 1u);
    }
    EXPECT_EQ(f.bar->LoopInterrupted(), row.step == 9);
  }
}

// A JD camera in READY got View in place of Arm: when the JD cameras report VIEW (before the
// others), the Arm is asked for again once, not at every later mode report.
TEST(ZeloBarArm, JdViewInPlaceOfArmRepeatsTheArmOnce) {
  BarFixture f;
  ConnectDoc& jd = AddConnectDoc(f, kDocTypeJd, 1, "jd4");
  ConnectDoc& qv = AddConnectDoc(f, kDocTypeQv, 1, "qv5");
  for (ConnectDoc* doc : {&jd, &qv}) doc->SetConnected(true);
  f.bar->SetConnectedCounts(1, 1, 0, 0);
  f.bar->SetConnectionComplete(true);
  jd.m_strState = "READY";
  qv.m_strState = "READY";
  ASSERT_EQ(f.bar->ArmJd(), 1);
  ASSERT_TRUE(f.bar->JdViewBeforeArm());
  std::vector<Posted> seen;
  f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) { seen.push_back({m, w, l}); };
  jd.m_strState = "VIEW";
  f.bar->OnCameraModeChanged(&jd);
  PumpFor(5);
  EXPECT_EQ(CountPosted(seen, App(0xF), kArmStepArmForTest), 1u);
  EXPECT_FALSE(f.bar->JdViewBeforeArm());
  f.bar->OnCameraModeChanged(&jd);  // a later report of the same modes
  PumpFor(5);
  EXPECT_EQ(CountPosted(seen, App(0xF), kArmStepArmForTest), 1u);
}

// After a recording on a JD and a QV camera: the QV camera's READY was noted by the bar's event
// handler; the JD camera's comes only through its window's mode report, which must count it
// before the bar asks whether every recording has ended.
TEST(ZeloBarArm, AJdCameraBackInReadyEndsTheRecordingsOfAllCameras) {
  const struct {
    const char* jdMode;
    size_t ended;  // WM_APP+0xE posted
  } rows[] = {{"READY", 1}, {"REC", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.jdMode);
    BarFixture f;
    ConnectDoc& jd = AddConnectDoc(f, kDocTypeJd, 1, "jd4");
    ConnectDoc& qv = AddConnectDoc(f, kDocTypeQv, 1, "qv5");
    for (ConnectDoc* doc : {&jd, &qv}) doc->SetConnected(true);
    f.bar->SetConnectedCounts(1, 1, 0, 0);
    f.bar->SetConnectionComplete(true);
    ASSERT_TRUE(f.bar->ArmRecEndTracking(1));
    for (ConnectDoc* doc : {&jd, &qv}) doc->NoteCommandEndEvent(0);  // both recordings ended
    qv.m_strState = "READY";
    qv.NoteCommandEndEvent(1);
    std::vector<Posted> seen;
    f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) { seen.push_back({m, w, l}); };
    jd.m_strState = row.jdMode;
    f.bar->OnCameraModeChanged(&jd);
    PumpFor(5);
    EXPECT_EQ(CountPosted(seen, App(0xE), 0), row.ended);
  }
}

// Outside a finished connection only the common mode is kept.
TEST(ZeloBarArm, NoFollowUpBeforeTheConnectionIsComplete) {
  BarFixture f;
  ConnectDoc& a = AddConnectDoc(f, kDocTypeWk, 1, "wk3");
  a.SetConnected(true);
  a.m_strState = "VIEW";
  f.bar->SetConnectedCounts(0, 0, 1, 0);
  std::vector<Posted> seen;
  f.bar->observer = [&](UINT m, WPARAM w, LPARAM l) { seen.push_back({m, w, l}); };
  f.bar->OnCameraModeChanged(&a);
  PumpFor(5);
  EXPECT_EQ(f.bar->LastCommonMode(), "VIEW");
  EXPECT_EQ(CountPosted(seen, App(0xF), 2), 0u);
}

}  // namespace
}  // namespace cambar_test
