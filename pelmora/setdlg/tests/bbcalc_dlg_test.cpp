// The black-balance calculation window: which cameras take part, one measurement per camera at
// a time, the end on VALID and NONE (a failed camera never ends as success), the time-out, and
// the control bar running it with the program's head check.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/setdlg/BBCalcDlg.h"
#include "pelmora/setdlg/CamCfgFactory.h"
#include "pelmora/setdlg/tests/CamCfgTestDoc.h"
#include "pelmora/shell/ShellServices.h"
#include "pelmora/shell/StringTable.h"
#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "platform/window/MessageBox.h"

namespace camcfg_test {
namespace {

using pelmora::CBBCalcDlg;
using pelmora::CDevCtlDoc;
using Docs = std::vector<CDevCtlDoc*>;

constexpr const char* kBBPorts = "1 P1V1 1 0,2 P1V1 2 0,3 NONE 0 0,";

// Ends the camera's measurement with the state and tells the window, as the control bar does.
void Report(CBBCalcDlg& dialog, CamCfgTestDoc& doc, const std::string& state) {
  doc.bbState = state;
  dialog.OnBBStatusChanged(&doc);
}

struct BBCameras {
  BBCameras() {
    for (CamCfgTestDoc* d : {&a1, &a2, &b, &noHead}) d->poInfo = kBBPorts;
    for (CamCfgTestDoc* d : {&jd, &offline, &noPlay, &unknownPlay}) d->m_tableEntry.SetHeadKind(1);
    jd.m_nDocType = 6;
    offline.SetConnected(false);
    noPlay.playBb.clear();
    unknownPlay.playBb = "---";
    wk.m_nDocType = 5;
    wk.m_tableEntry.devType = "wk1 ";
    wk.m_tableEntry.camNoText.clear();  // a camera without heads: its title alone
  }
  CamCfgTestDoc a1{"A", "0001", 1}, a2{"A", "0001", 2}, b{"B", "0002", 1}, noHead{"C", "0003", 3};
  CamCfgTestDoc jd{"Jd", "0010"}, offline{"Off", "0011"}, noPlay{"NoPlay", "0012"}, unknownPlay{"Dash", "0013"};
  CamCfgTestDoc wk{"Wk", "0014"};
};

TEST(CBBCalcDlg, KeepsConnectedQvWkAndVokaCamerasAndSizesToThem) {
  BBCameras c;
  CBBCalcDlg dialog({&c.jd, &c.a1, &c.offline, &c.noPlay, &c.unknownPlay, &c.wk}, 160000);
  EXPECT_EQ(dialog.Documents(), (Docs{&c.a1, &c.unknownPlay, &c.wk}));
  EXPECT_EQ(dialog.Timeout(), 160000);
  dialog.EnsureInitialised();
  EXPECT_EQ(dialog.height(), 12 * 3 + 80);
  EXPECT_TRUE(dialog.IsTimerActive());
  EXPECT_EQ(dialog.EndResult(), 0);
  EXPECT_EQ(pelmora::ControlText(&dialog, CBBCalcDlg::kIdStatus),
            pelmora::LoadString(247) + "\tA CAMERA 1         \tBUSY\n\tDash CAMERA 1      \tBUSY\n\tWk                 \tBUSY\n");
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    dialog.show();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(QString::fromStdString(std::string(out) + "/black-balance-calculation.png")));
  }
}

TEST(CBBCalcDlg, OneHeadPerCameraMeasuresAtATime) {
  BBCameras c;
  CBBCalcDlg dialog({&c.a1, &c.a2, &c.b, &c.noHead}, 160000);
  dialog.EnsureInitialised();
  EXPECT_EQ(dialog.Running(), (Docs{&c.a1, &c.b}));
  EXPECT_EQ(dialog.Waiting(), (Docs{&c.a2})) << "the second head of camera A waits";
  EXPECT_EQ(c.noHead.starts, 0) << "its port reports no head";
  EXPECT_NE(dialog.GetStatusListText().find("\tC CAMERA 3"), std::string::npos) << "but its line shows";

  Report(dialog, c.b, "VALID");
  Report(dialog, c.b, "VALID");  // a second report of a camera no longer running changes nothing
  EXPECT_EQ(dialog.Running(), (Docs{&c.a1}));
  Report(dialog, c.a1, "VALID");
  EXPECT_EQ(c.a2.starts, 1) << "the next head of camera A starts when the first ends";
  EXPECT_EQ(dialog.Running(), (Docs{&c.a2}));
  EXPECT_EQ(dialog.EndResult(), 0);
  Report(dialog, c.a2, "VALID");
  EXPECT_EQ(dialog.EndResult(), pelmora::kIdOk);
  EXPECT_FALSE(dialog.IsTimerActive());
}

TEST(CBBCalcDlg, NextHeadIsOneOfTheSameCameraThatStartedAndReportsItsEnd) {
  // Another camera model with the same CID is another camera: its end neither starts nor drops
  // camera A's waiting head.
  for (const std::string state : {"VALID", "NONE"}) {
    BBCameras c;
    CamCfgTestDoc other{"Other", "0001", 1};
    other.m_tableEntry.devType = "qv52";
    other.poInfo = kBBPorts;
    CBBCalcDlg dialog({&c.a1, &c.a2, &other}, 160000);
    dialog.EnsureInitialised();
    EXPECT_EQ(dialog.Running(), (Docs{&c.a1, &other})) << state;
    Report(dialog, other, state);
    EXPECT_EQ(c.a2.starts, 0) << state << ": camera A's first head still measures";
    EXPECT_EQ(dialog.Waiting(), (Docs{&c.a2})) << state;
    Report(dialog, c.a1, "VALID");
    EXPECT_EQ(c.a2.starts, 1) << state;
  }

  // A head whose start is refused never reports: it counts as not balanced and the head after
  // it measures.
  BBCameras r;
  CamCfgTestDoc a3{"A", "0001", 3};
  a3.poInfo = "1 P1V1 1 0,2 P1V1 2 0,3 P1V1 3 0,";
  r.a2.startAnswer = 0;
  r.a2.bbState = "NONE";
  CBBCalcDlg refused({&r.a1, &r.a2, &a3}, 160000);
  refused.EnsureInitialised();
  Report(refused, r.a1, "VALID");
  EXPECT_EQ(refused.Running(), (Docs{&a3}));
  EXPECT_EQ(refused.Waiting(), (Docs{&a3}));
  Report(refused, a3, "VALID");
  EXPECT_EQ(refused.EndResult(), pelmora::kIdCancel);

  // The next head's end can arrive while its start still waits on the camera.
  BBCameras e;
  std::unique_ptr<CBBCalcDlg> early;
  e.a2.duringStart = [&] { Report(*early, e.a2, "VALID"); };
  early = std::make_unique<CBBCalcDlg>(Docs{&e.a1, &e.a2}, 160000);
  early->EnsureInitialised();
  Report(*early, e.a1, "VALID");
  EXPECT_EQ(early->EndResult(), pelmora::kIdOk);
  EXPECT_TRUE(early->Running().empty());
}

TEST(CBBCalcDlg, ReportsThatArriveWhileCamerasStartAreTakenUpOnceAllStarted) {
  // A start waits on its camera while messages run: the camera's end can arrive before the
  // other cameras have been started.
  BBCameras c;
  std::unique_ptr<CBBCalcDlg> dialog;
  c.a1.duringStart = [&] { Report(*dialog, c.a1, "VALID"); };
  c.b.duringStart = [&] { Report(*dialog, c.b, "VALID"); };
  dialog = std::make_unique<CBBCalcDlg>(Docs{&c.a1, &c.a2, &c.b}, 160000);
  dialog->EnsureInitialised();
  EXPECT_EQ(c.a2.starts, 1) << "camera A's second head started after its first ended";
  EXPECT_EQ(dialog->Running(), (Docs{&c.a2}));
  Report(*dialog, c.a2, "VALID");
  EXPECT_EQ(dialog->EndResult(), pelmora::kIdOk);
}

TEST(CBBCalcDlg, AnyFailedCameraEndsWithTheFailureResult) {
  // NONE drops the waiting heads of that camera; the others finishing still ends as a failure.
  BBCameras c;
  CBBCalcDlg none({&c.a1, &c.a2, &c.b}, 160000);
  none.EnsureInitialised();
  Report(none, c.a1, "NONE");
  EXPECT_TRUE(none.Waiting().empty());
  EXPECT_EQ(c.a2.starts, 0);
  EXPECT_EQ(none.EndResult(), 0) << "camera B still measures";
  Report(none, c.b, "VALID");
  EXPECT_EQ(none.EndResult(), pelmora::kIdCancel);
  EXPECT_NE(none.ErrorText().find("\tA CAMERA 1         \tNONE\n"), std::string::npos);

  // A camera that refuses the start is not balanced either.
  BBCameras r;
  r.b.startAnswer = 0;
  r.b.bbState = "NONE";
  CBBCalcDlg refused({&r.a1, &r.b}, 160000);
  refused.EnsureInitialised();
  EXPECT_EQ(refused.Running(), (Docs{&r.a1}));
  Report(refused, r.a1, "VALID");
  EXPECT_EQ(refused.EndResult(), pelmora::kIdCancel);

  // Nothing could start: the window ends at once.
  BBCameras n;
  n.a1.startAnswer = 0;
  CBBCalcDlg nothing({&n.a1, &n.noHead}, 160000);
  EXPECT_EQ(nothing.DoModal(), pelmora::kIdCancel);
  EXPECT_FALSE(nothing.IsTimerActive());
}

TEST(CBBCalcDlg, TimeOutEndsWithTheFailureResult) {
  BBCameras c;
  CBBCalcDlg dialog({&c.a1}, 160000);
  dialog.EnsureInitialised();
  dialog.OnTimer(CBBCalcDlg::kTimerId + 1);
  EXPECT_EQ(dialog.EndResult(), 0) << "another timer is not the time-out";
  dialog.OnTimer(CBBCalcDlg::kTimerId);
  EXPECT_EQ(dialog.EndResult(), pelmora::kIdCancel);

  // The window's own timer, shortened, while it runs modally.
  BBCameras s;
  pelmora::UiHooks hooks;
  hooks.runModal = [](QDialog& d) { return d.exec(); };
  pelmora::ScopedUiHooks scoped(hooks);
  CBBCalcDlg running({&s.a1}, 30);
  EXPECT_EQ(running.DoModal(), pelmora::kIdCancel);
}

TEST(CBBCalcDlg, ControlBarRunsItAndShowsTheStatusLinesOnFailure) {
  pelmora::ShellServices& services = pelmora::shellServices();
  const auto savedHosts = services.extendCameraBarHosts;
  const auto savedCreated = services.mainFrameCreated;
  services.extendCameraBarHosts = nullptr;
  pelmora::RegisterCamCfgDialogs();
  pelmora::ZeloBarHosts hosts;
  services.extendCameraBarHosts(hosts);
  services.extendCameraBarHosts = savedHosts;
  services.mainFrameCreated = savedCreated;
  hosts.options = [] {
    pelmora::ZeloBarOptions options;
    options.bbTimeoutMs = 160000;
    return options;
  };
  pelmora::CZeloBar bar(std::move(hosts), pelmora::ZeloBarControllers{});

  struct Outcome {
    const char* what;
    std::string secondState;
    int result;
    bool failureShown;
  } outcomes[] = {{"both balanced", "VALID", pelmora::kIdOk, false}, {"one camera failed", "NONE", pelmora::kIdCancel, true}};
  for (const Outcome& o : outcomes) {
    BBCameras c;
    pelmora::UiHooks uiHooks;
    uiHooks.runModal = [&](QDialog& d) {
      c.a1.bbState = "VALID";
      bar.ForwardToBBCalcDlg(&c.a1);
      c.b.bbState = o.secondState;
      bar.ForwardToBBCalcDlg(&c.b);
      return d.result();
    };
    pelmora::ScopedUiHooks scoped(uiHooks);
    platform::window::MessageBoxScript boxes;
    EXPECT_EQ(bar.RunBlackBalance({&c.a1, &c.b}), o.result) << o.what;
    ASSERT_EQ(boxes.calls().size(), o.failureShown ? 1u : 0u) << o.what;
    if (o.failureShown) {
      EXPECT_EQ(boxes.calls()[0].text,
                pelmora::LoadString(206) + "\tA CAMERA 1         \tVALID\n\tB CAMERA 1         \tNONE\n");
    }
  }

  // No head of the cameras connected: string 4032 and no calculation.
  BBCameras c;
  c.a1.poInfo = "1 NONE 0 0,";
  platform::window::MessageBoxScript boxes;
  EXPECT_EQ(bar.RunBlackBalance({&c.a1}), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, pelmora::LoadString(4032));
  EXPECT_EQ(c.a1.starts, 0);
}

}  // namespace
}  // namespace camcfg_test
