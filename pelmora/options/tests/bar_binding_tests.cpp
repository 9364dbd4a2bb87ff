// What the option sheets and the synchronous-recording dialogs ask of the running control bar:
// the jd exposure timing for every jd camera, the free-space check of a save folder, the
// automatic sequence's space report, the display settings and live switches of the Options
// command, on a bar over fake controllers and documents; and what applying the options does to
// an offscreen main frame.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QLabel>
#include <QTemporaryDir>

#include <cstdint>
#include <limits>
#include <memory>

#include "common/ui/MsgDlg.h"
#include "pelmora/appcmds/ParamFiles.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/cambar/tests/CrossCameraDoc.h"
#include "pelmora/options/MainFrameOptionHooks.h"
#include "pelmora/options/ZeloBarOptionCameras.h"
#include "pelmora/options/ZeloBarSyncRecBar.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/StringTable.h"

namespace options_binding_test {
namespace {

using namespace pelmora;
using cambar_test::CrossCameraDoc;

// A jd document whose exposure timing is its "ExpCaption" value; sets are recorded.
class ExpTimingDoc : public CrossCameraDoc {
 public:
  using CrossCameraDoc::CrossCameraDoc;
  std::string GetRecExposureModeCaption() override { return Text("ExpCaption"); }
  int SetExposureModeCaption(const std::string& text) override { return Record("ExpCaption", text); }
};

struct BindingFixture : cambar_test::BarFixture {
  ExpTimingDoc& Jd(uint16_t node, const std::string& state) {
    own.push_back(std::make_unique<ExpTimingDoc>(cambar::kDocTypeJd, node, "jdk4", "jd" + std::to_string(node)));
    own.back()->m_strState = state;
    bar->RegisterCameraDoc(own.back().get());
    return *own.back();
  }
  std::vector<std::unique_ptr<ExpTimingDoc>> own;
};

TEST(OptionsBarBinding, JdExposureTimingReachesEveryJdCameraInReadyOrView) {
  BindingFixture f;
  ExpTimingDoc& ready = f.Jd(1, "READY");
  ExpTimingDoc& view = f.Jd(2, "VIEW");
  ExpTimingDoc& armed = f.Jd(3, "ARM");
  view.values["ExpCaption"] = LoadString(893);  // already T4: nothing sent
  CZeloBarSyncRecBar bar(*f.bar);
  bar.SetJdExposureTiming(2);
  EXPECT_EQ(ready.sets, std::vector<std::string>{"ExpCaption=" + LoadString(893)});
  EXPECT_TRUE(view.sets.empty());
  EXPECT_TRUE(armed.sets.empty());
  // Codes other than 1 and 2 change nothing; a refusal answers 0.
  EXPECT_EQ(f.bar->SetJdExposureTiming(3), 0);
  ready.setAnswer = 0;
  EXPECT_EQ(f.bar->SetJdExposureTiming(1), 0);
  EXPECT_EQ(ready.sets.back(), "ExpCaption=" + LoadString(892));
}

TEST(OptionsBarBinding, FreeSpaceCheckOfAFolder) {
  BindingFixture f;
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  std::string message;
  EXPECT_NE(f.bar->CheckDiskSpace(folder, 0, message), 0);
  EXPECT_TRUE(message.empty());
  EXPECT_EQ(f.bar->CheckDiskSpace(folder, std::numeric_limits<std::int64_t>::max(), message), 0);
  EXPECT_NE(message.find("Required size : "), std::string::npos) << "[" << message << "]";
  EXPECT_NE(message.find(" MB"), std::string::npos) << message;
  message.clear();
  EXPECT_EQ(f.bar->CheckDiskSpace(folder + "/missing/deeper", 1, message), 0);
  EXPECT_EQ(message, LoadString(669) + "\n" + folder + "/missing/deeper");
}

TEST(OptionsBarBinding, AutoSequenceReportNamesAShortFolderOnly) {
  BindingFixture f;
  QTemporaryDir dir;
  CZeloBarOptionCameras cameras(*f.bar);
  std::string report;
  // No camera: the download margin alone fits on any test machine.
  cameras.AppendDiskSpaceReport(dir.path().toStdString(), 1, true, report);
  EXPECT_TRUE(report.empty()) << report;
  cameras.AppendDiskSpaceReport(dir.path().toStdString() + "/missing/deeper", 1, true, report);
  EXPECT_EQ(report.rfind(LoadString(669), 0), 0u) << report;
}

// A QV document whose live image switches are recorded.
class LiveSwitchDoc : public CrossCameraDoc {
 public:
  using CrossCameraDoc::CrossCameraDoc;
  int SetLiveImage(bool on) override { return Record("Live", on ? "ON" : "OFF"); }
};

TEST(OptionsBarBinding, DisplaySettingsGoToCamerasInViewAndLeaveWhatTheyDisagreeOn) {
  cambar_test::BarFixture f;
  LiveSwitchDoc qv(cambar::kDocTypeQv, 1, "qv5 ", "qv");
  qv.m_strState = "VIEW";
  qv.mode = "VIEW";
  f.frames.emplace_back(&qv, std::make_unique<cambar_test::FakeFrame>());
  f.bar->RegisterCameraDoc(&qv);
  CZeloBarOptionCameras cameras(*f.bar);
  CameraOptionValues values;
  values.osd.Clear();
  values.osd.display = "ALL";
  values.osd.cafm = "---";  // the cameras disagreed: each keeps its own
  values.osd.frameCount = "---";
  cameras.TakeDisplayValues(values, false);
  std::vector<std::pair<int, std::string>> expected{{1052, "ALL"}};
  EXPECT_EQ(qv.params, expected);
  // Live display chosen off: every connected camera document stops its live image; chosen on:
  // the active camera view redraws.
  cameras.StopLiveImages();
  EXPECT_EQ(qv.sets, std::vector<std::string>{"Live=OFF"});
  f.frame.active = &qv;
  cameras.RestartLiveDisplay();
  EXPECT_EQ(f.FrameOf(qv).calls, std::vector<std::string>{"Redraw"});
  f.bar->UnregisterCameraDoc(&qv);
}

TEST(OptionsMainFrameHooks, BusyWindowIconLayoutsAndConversionParameters) {
  QTemporaryDir dir;
  AppOptions options;
  options.optionsPath = (dir.path() + "/Pelmora.ini").toStdString();
  options.option.basicMode = 0;
  CMainFrame frame(options);
  ASSERT_TRUE(frame.Create());
  frame.show();
  OptionsCommandHooks hooks = MainFrameOptionsHooks(options, frame, nullptr);
  // The options are applied behind "Please Wait...", without the close box, on a disabled
  // window with the wait cursor; afterwards all of it is back as before.
  hooks.setBusy(true);
  EXPECT_FALSE(frame.isEnabled());
  EXPECT_FALSE(frame.IsSystemCloseEnabled());
  EXPECT_EQ(frame.WaitCursorDepth(), 1);
  ASSERT_NE(frame.MessageWindow(), nullptr);
  EXPECT_EQ(frame.MessageWindow()->Text(), LoadString(63));
  hooks.setBusy(false);
  EXPECT_TRUE(frame.isEnabled());
  EXPECT_TRUE(frame.IsSystemCloseEnabled());
  EXPECT_EQ(frame.WaitCursorDepth(), 0);
  EXPECT_EQ(frame.MessageWindow(), nullptr);
  // The camera list bar's icon 1224.
  auto* icon = frame.CamCtrl()->findChild<QLabel*>("id1224");
  ASSERT_NE(icon, nullptr);
  hooks.showAutoConvIcon(COptionsCommand::kIconAutoConvOn);
  EXPECT_EQ(icon->property("iconId").toInt(), 284);
  hooks.showAutoConvIcon(COptionsCommand::kIconAutoConvOff);
  EXPECT_EQ(icon->property("iconId").toInt(), 202);
  // The basic layout hides the docked parameter list, the expert one shows it; RESET brings a
  // hidden playback bar back.
  options.option.basicMode = 1;
  hooks.switchBasicMode(true);
  EXPECT_TRUE(frame.BarDock(132)->isHidden());
  options.option.basicMode = 0;
  hooks.switchBasicMode(false);
  EXPECT_FALSE(frame.BarDock(132)->isHidden());
  frame.BarDock(136)->hide();
  hooks.resetToolBarLayout();
  EXPECT_FALSE(frame.BarDock(136)->isHidden());
  // AUTO_CONV off: the loaded conversion parameters are forgotten and take the options' codec.
  CConvParam& param = AppParamFiles().convParam;
  param.loaded = true;
  param.videoCodec = "loaded codec";
  options.conversion.compStr = "options codec";
  options.conversion.quality = 4321;
  hooks.clearAutoConvParam();
  EXPECT_FALSE(param.loaded);
  EXPECT_EQ(param.videoCodec, "options codec");
  EXPECT_EQ(param.quality, 4321);
  // Without recordings a method change is accepted and the redraws have nothing to do.
  EXPECT_TRUE(hooks.applyConversionMethod(3));
  hooks.refreshTimes();
  hooks.redrawActiveView();
}

}  // namespace
}  // namespace options_binding_test
