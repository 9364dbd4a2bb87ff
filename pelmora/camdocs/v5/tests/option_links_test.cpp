// The QV classes read the program's options once the kinds are registered: every hook answers
// the options of the program's document manager, follows a change made while documents are
// open, and keeps its own defaults while the program has no options.
#include <gtest/gtest.h>

#include "pelmora/camdocs/v5/LiveCompose.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameHosts.h"
#include "pelmora/camdocs/v5/ZeloV5ChildFrameTemplates.h"
#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/ZeloV5DocSettingHosts.h"
#include "pelmora/camdocs/v5/ZeloV5View.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora {
namespace {

class V5OptionLinks : public ::testing::Test {
 protected:
  void TearDown() override {
    LiveComposeOptionsHook() = nullptr;
    CZeloV5View::OptionsHook() = nullptr;
    CurrentZeloV5DocHosts().options = nullptr;
    CurrentZeloV5SettingHosts().timeStampWarning = nullptr;
    CurrentZeloV5FrameHosts() = ZeloV5FrameHosts{};
  }

  // Every option a hook reads, set away from its default.
  static AppOptions ChangedOptions() {
    AppOptions o;
    o.zelo.liveTimeDisp = 1;
    o.zelo.irigLockEvent2 = 1;
    o.debug.spiEventDebug = 7;
    o.program.dspEvtMk = 1;
    o.liveDisplay = false;
    o.liveEnableStored = 1;  // the stored key does not decide; the running switch does
    o.zelo.spiLiveZoomEnable = 0;
    o.option.lowLightDispMarkClr = 3;  // green
    o.option.customAeAreaDispMarkClr = 0x112233;
    o.option.customAeAreaSettingMarkClr = 0x445566;
    o.option.customAeAreaDragSize = 6;
    o.option.customAeAreaMiniSideSize = 30;
    o.option.customAeAreaDragPosEx = 13;
    o.option.customAeAreaMoveAddSize = 5;
    return o;
  }
};

TEST_F(V5OptionLinks, RegisteredKindsReadTheProgramsOptionsAtEachCall) {
  AppOptions options = ChangedOptions();
  {
    CDocManager manager;
    manager.SetOptions(&options);
    manager.MakeCurrent();
    manager.RegisterStandardTemplates();
    FillQvTemplateKinds();
    ASSERT_TRUE(RegisterZeloV5Documents(manager));

    ASSERT_TRUE(LiveComposeOptionsHook());
    const LiveComposeOptions live = LiveComposeOptionsHook()();
    EXPECT_TRUE(live.liveTimeDisplay);
    EXPECT_TRUE(live.irigLockEvent2);
    EXPECT_EQ(live.spiEventDebug, 7);
    EXPECT_TRUE(live.eventMarkDisplay);

    ASSERT_TRUE(CZeloV5View::OptionsHook());
    const ZeloV5ViewOptions view = CZeloV5View::OptionsHook()();
    EXPECT_FALSE(view.liveEnable);
    EXPECT_FALSE(view.liveZoomLabel);
    EXPECT_EQ(view.lowLightColour, 0x00FF00u);
    EXPECT_EQ(view.aeFrameColour, 0x112233u);
    EXPECT_EQ(view.aeSettingColour, 0x445566u);
    EXPECT_EQ(view.aeDragSize, 6);
    EXPECT_EQ(view.aeMinSide, 30);
    EXPECT_EQ(view.aeDragPosEx, 13);
    EXPECT_EQ(view.aeMoveAddSize, 5);

    ASSERT_TRUE(CurrentZeloV5DocHosts().options);
    const ZeloV5DocOptions doc = CurrentZeloV5DocHosts().options();
    EXPECT_FALSE(doc.liveDisplay);
    // Options the program does not keep stay at the document's defaults.
    EXPECT_EQ(doc.liveTimeoutMs, ZeloV5DocOptions{}.liveTimeoutMs);
    EXPECT_TRUE(doc.recordedFrameLive);

    ASSERT_TRUE(CurrentZeloV5SettingHosts().timeStampWarning);
    EXPECT_TRUE(CurrentZeloV5SettingHosts().timeStampWarning());
    EXPECT_FALSE(CurrentZeloV5SettingHosts().hideUsbSave);

    // The menu commands and the options sheet change the options while documents are open.
    options.zelo.liveTimeDisp = 0;
    options.program.dspEvtMk = 0;
    options.zelo.irigLockEvent2 = 0;
    options.liveDisplay = true;
    options.zelo.spiLiveZoomEnable = 1;
    options.option.lowLightDispMarkClr = 9;  // outside the table: red
    EXPECT_FALSE(LiveComposeOptionsHook()().liveTimeDisplay);
    EXPECT_FALSE(LiveComposeOptionsHook()().eventMarkDisplay);
    EXPECT_FALSE(CurrentZeloV5SettingHosts().timeStampWarning());
    EXPECT_TRUE(CurrentZeloV5DocHosts().options().liveDisplay);
    const ZeloV5ViewOptions changed = CZeloV5View::OptionsHook()();
    EXPECT_TRUE(changed.liveEnable);
    EXPECT_TRUE(changed.liveZoomLabel);
    EXPECT_EQ(changed.lowLightColour, 0x0000FFu);
  }

  // The manager is gone and no application runs: the hooks answer their own defaults.
  const LiveComposeOptions live = LiveComposeOptionsHook()();
  EXPECT_FALSE(live.liveTimeDisplay);
  EXPECT_EQ(live.spiEventDebug, 0);
  const ZeloV5ViewOptions view = CZeloV5View::OptionsHook()();
  const ZeloV5ViewOptions defaults;
  EXPECT_EQ(view.liveEnable, defaults.liveEnable);
  EXPECT_EQ(view.lowLightColour, defaults.lowLightColour);
  EXPECT_EQ(view.aeMinSide, defaults.aeMinSide);
  EXPECT_TRUE(CurrentZeloV5DocHosts().options().liveDisplay);
  EXPECT_FALSE(CurrentZeloV5SettingHosts().timeStampWarning());
}

}  // namespace
}  // namespace pelmora
