// The two sheets: which tabs they have, where they open, the connection indicators and what the
// camera-connection sheet's OK stores.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>

#include "pelmora/options/CommonBasePage.h"
#include "pelmora/options/FrameTimePages.h"
#include "pelmora/options/InputSignalPage.h"
#include "pelmora/options/SyncPages.h"
#include "pelmora/options/tests/OptionTestKit.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

using testing::FakeOptionBar;

struct TabCountCase {
  bool jdCompat;
  bool tumblevox;
  int optionTabs;
  int connectTabs;
};

class SheetTabs : public ::testing::TestWithParam<TabCountCase> {};

TEST_P(SheetTabs, PagesFollowTheCompatibilityAndOneShotSwitches) {
  const TabCountCase c = GetParam();
  AppOptions options;
  OptionSheetEnv env;
  env.jdGuiCompat = c.jdCompat;
  env.tumblevoxEnable = c.tumblevox;
  int working = 0;
  env.workingConnectSwitch = &working;
  COptionPropertySheet sheet("Option", nullptr, -1, env, options);
  sheet.BuildPages();
  EXPECT_EQ(sheet.TabCount(), c.optionTabs);
  EXPECT_EQ(sheet.PageById(option_page::kConnectType) != nullptr, !c.jdCompat);
  EXPECT_EQ(sheet.PageById(option_page::kInputSignal) != nullptr, !c.jdCompat);
  EXPECT_EQ(sheet.PageById(option_page::kTumblevox) != nullptr, c.tumblevox);
  CCamConnectSettingSheet connect("Settings at beginning of camera connection", nullptr, -1, env, options);
  connect.BuildPages();
  EXPECT_EQ(connect.TabCount(), c.connectTabs);
}

INSTANTIATE_TEST_SUITE_P(Switches, SheetTabs,
                         ::testing::Values(TabCountCase{false, false, 17, 8}, TabCountCase{false, true, 18, 8},
                                           TabCountCase{true, false, 13, 5}, TabCountCase{true, true, 14, 5}));

TEST(OptionSheet, TabsInOrderAndStartPageById) {
  AppOptions options;
  OptionSheetEnv env;
  env.tumblevoxEnable = true;
  COptionPropertySheet sheet("Option", nullptr, option_page::kSync, env, options);
  sheet.BuildPages();
  const std::vector<std::string> expected = {"GUI setup", "Default Folder", "Default Conversion", "Auto Conversion",
                                             "Conversion Algorithm", "Pkvd Frame Time", "Auto Sequence", "Log Save",
                                             "ConnectType", "Synchronous Setting", "Exposure Timing",
                                             "Camera Frame Time", "One-shot Conversion", "Live image Disp/Download",
                                             "I/O Signal", "QV Video Disp", "QV Warning Disp", "MISC"};
  EXPECT_EQ(testing::TabTexts(sheet), expected);
  platform::window::MessageBoxScript boxes;
  sheet.EnsureInitialised();
  EXPECT_EQ(sheet.Tabs()->currentWidget(), sheet.PageById(option_page::kSync));
  // Opening asks nothing about missing folders.
  EXPECT_TRUE(boxes.calls().empty());

  // An unknown id (13 without the one-shot page) leaves the first tab.
  env.tumblevoxEnable = false;
  COptionPropertySheet other("Option", nullptr, option_page::kTumblevox, env, options);
  other.BuildPages();
  other.EnsureInitialised();
  EXPECT_EQ(other.Tabs()->currentIndex(), 0);
}

TEST(OptionSheet, CameraPagesWithoutCamerasAreDisabledAndSayWhy) {
  AppOptions options;
  OptionSheetEnv env;
  FakeOptionBar bar;
  env.bar = &bar;
  COptionPropertySheet sheet("Option", nullptr, -1, env, options);
  sheet.m_bCamerasConnected = false;
  sheet.m_nCamState = 4;
  sheet.BuildPages();
  sheet.EnsureInitialised();
  CSyncSettingPage& sync = *sheet.sync;
  sheet.SelectTab(sheet.Tabs()->indexOf(&sync));
  EXPECT_EQ(sync.IndicatorIcon(), CCommonBasePage::kIconNotConnected);
  EXPECT_EQ(ControlText(&sync, 1903), "When attached to the camera, this setting can be done.");
  EXPECT_FALSE(IsControlEnabled(&sync, 1588));
  EXPECT_FALSE(IsControlEnabled(&sync, 1592));

  // With a camera connected the indicator is hidden.
  COptionPropertySheet connectedSheet("Option", nullptr, -1, env, options);
  connectedSheet.m_bCamerasConnected = true;
  connectedSheet.m_nCamState = 1;
  connectedSheet.BuildPages();
  connectedSheet.EnsureInitialised();
  EXPECT_FALSE(ControlWidget(connectedSheet.sync, 1903)->isVisibleTo(connectedSheet.sync));
}

TEST(CameraConnectSheet, IndicatorsFollowTheConnectionPageBeforeOk) {
  AppOptions options;
  options.option.connectParamSet = 1;
  OptionSheetEnv env;
  int working = 0;
  env.workingConnectSwitch = &working;
  CCamConnectSettingSheet sheet("Settings at beginning of camera connection", nullptr, -1, env, options);
  sheet.BuildPages();
  sheet.EnsureInitialised();
  EXPECT_EQ(working, 1);
  EXPECT_TRUE(IsControlEnabled(sheet.sync, 1588));
  // INVALIDITY, then another tab: that tab's indicator changes.
  sheet.SelectTab(0);
  Control<QAbstractButton>(sheet.connection, 1843)->click();
  sheet.SelectTab(sheet.Tabs()->indexOf(sheet.sync));
  EXPECT_EQ(working, 0);
  EXPECT_EQ(ControlText(sheet.sync, 1903), "Settings at beginning of camera connection : INVALIDITY");
  EXPECT_EQ(sheet.sync->IndicatorIcon(), CCommonBasePage::kIconInvalid);
  sheet.SelectTab(0);
  Control<QAbstractButton>(sheet.connection, 1842)->click();
  sheet.SelectTab(sheet.Tabs()->indexOf(sheet.expTiming));
  EXPECT_EQ(ControlText(sheet.expTiming, 1903), "Settings at beginning of camera connection : EFFECTIVE ");
  EXPECT_EQ(sheet.expTiming->IndicatorIcon(), CCommonBasePage::kIconEffective);
  // Cancel keeps CONNECT_PARAM_SET; the working switch keeps the last state shown.
  sheet.SelectTab(0);
  Control<QAbstractButton>(sheet.connection, 1843)->click();
  sheet.SelectTab(1);
  sheet.OnCancel();
  EXPECT_EQ(options.option.connectParamSet, 1);
  EXPECT_EQ(working, 0);
}

TEST(CameraConnectSheet, OkInJdModeStoresOnlyTheJdKeys) {
  AppOptions options;
  AppOptions before = options;
  OptionSheetEnv env;
  env.jdGuiCompat = true;
  int working = 1;
  env.workingConnectSwitch = &working;
  ScopedUiHooks hooks(testing::ScriptedModal([](QDialog& dialog) {
    auto& sheet = static_cast<CCamConnectSettingSheet&>(dialog);
    Control<QAbstractButton>(sheet.connection, 1843)->click();
    sheet.SelectTab(sheet.Tabs()->indexOf(sheet.sync));
    sheet.sync->OnRadio(1593);  // jd: IRIG time
    sheet.sync->qvTime = 3;     // not stored in JD mode
    sheet.expTiming->jdTiming = 2;
    sheet.expTiming->qvTiming = 3;
    sheet.frameTime->frameTime = 1;
    sheet.frameTime->timeStamp = "OFF";
    sheet.live->live = 0;
    sheet.live->keepRange = 1;
    sheet.OnOK();
  }));
  CCamConnectSettingSheet sheet("Settings at beginning of camera connection", nullptr, -1, env, options);
  sheet.BuildPages();
  ASSERT_EQ(sheet.DoModal(), kIdOk);
  EXPECT_EQ(options.option.connectParamSet, 0);
  EXPECT_EQ(options.option.timeStamp, "OFF");
  EXPECT_EQ(options.option.camFrameTime, 1);
  EXPECT_EQ(options.liveEnableStored, 0);
  EXPECT_EQ(options.option.pkvdDownloadRange, 1);
  EXPECT_EQ(options.option.jdExpTiming, 2);
  EXPECT_EQ(options.zelo.jdIrigUse, 1);
  EXPECT_EQ(options.zelo.jdSyncSignal, 1);  // IRIG: sync follows
  EXPECT_EQ(options.zelo.qvSyncTime, before.zelo.qvSyncTime);
  EXPECT_EQ(options.option.qvExpTiming, before.option.qvExpTiming);
  EXPECT_EQ(options.option.warningDisp, before.option.warningDisp);
}

}  // namespace
}  // namespace pelmora
