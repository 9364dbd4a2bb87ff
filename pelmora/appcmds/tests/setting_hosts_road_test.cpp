// What the camera setting dialogs and the control bar take from the program as BuildPelmora
// assembles it: the application's display flags, the main frame's wait lock and range display,
// and the application's connection-made mark.
#include <QAbstractButton>
#include <QLineEdit>
#include <QTabWidget>

#include <functional>

#include "pelmora/appcmds/tests/ProgramWorld.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/setdlg/FrameSettingCameras.h"
#include "pelmora/setdlg/ParameterSetHosts.h"
#include "pelmora/setdlg/PickerHosts.h"

namespace pelmora::road {
namespace {

TEST(SettingHostsInTheProgram, DialogsReadTheApplicationsDisplayFlags) {
  struct Flag {
    const char* name;
    std::function<void(int)> set;
    std::function<int()> read;
  };
  const Flag flags[] = {
      {"seven decimals of the frame dialogs", [](int v) { App().sevenDecimalTimes = v != 0; },
       [] { return int{CurrentFrameSettingHosts().sevenDecimals()}; }},
      {"EST option of Detail", [](int v) { App().estOption = v != 0; },
       [] { return int{CurrentParameterSetHosts().estOption()}; }},
      {"fine time of Detail's custom trigger", [](int v) { App().fineTimeDisplay = v; },
       [] { return CurrentParameterSetHosts().fineTimeDisplay(); }},
      {"fine time of the trigger picker's custom trigger", [](int v) { App().fineTimeDisplay = v; },
       [] { return CurrentPickerHosts().customTriggerOption(); }},
  };
  for (const Flag& flag : flags) {
    SCOPED_TRACE(flag.name);
    for (int value : {1, 0}) {
      flag.set(value);
      EXPECT_EQ(flag.read(), value);
    }
  }
}

// The MISC tab's image-protection alarm shows what is in force: checked by IMG_PROTECT or by
// the store's HumanErrorEnable (read at start), and Cancel changes neither.
TEST(SettingHostsInTheProgram, MiscTabShowsTheImageProtectionInForce) {
  constexpr int kOptionButton = 1217, kProtectAlarm = 1973;
  const bool storedSwitch = App().humanErrorEnable;
  const int storedOption = App().options.option.imgProtect;
  const struct {
    bool humanError;
    int option;
    bool checked;
  } cases[] = {{false, 0, false}, {true, 0, true}, {false, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "HumanErrorEnable " << c.humanError << ", IMG_PROTECT " << c.option);
    App().humanErrorEnable = c.humanError;
    App().options.option.imgProtect = c.option;
    bool answered = false;
    WhenModal([&](QWidget* w) {
      auto* alarm = w->findChild<QAbstractButton*>(QStringLiteral("id%1").arg(kProtectAlarm));
      ASSERT_NE(alarm, nullptr) << w->metaObject()->className();
      auto* tabs = w->findChild<QTabWidget*>();
      ASSERT_NE(tabs, nullptr);
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(alarm))
          QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
      EXPECT_TRUE(alarm->isVisible());
      EXPECT_EQ(alarm->isChecked(), c.checked);
      EXPECT_TRUE(ClickButton(w, 2));
      answered = true;
    });
    QWidget* option = Frame().findChild<QWidget*>(QStringLiteral("id%1").arg(kOptionButton));
    ASSERT_TRUE(option && option->isVisible());
    QTest::mouseClick(option, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return answered && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(App().options.option.imgProtect, c.option);
  }
  App().humanErrorEnable = storedSwitch;
  App().options.option.imgProtect = storedOption;
}

TEST(SettingHostsInTheProgram, WaitLockHoldsTheMainFramesWaitCursor) {
  const FrameSettingHosts& hosts = CurrentFrameSettingHosts();
  const int depth = Frame().WaitCursorDepth();
  hosts.waitLock(true);
  EXPECT_EQ(Frame().WaitCursorDepth(), depth + 1);
  EXPECT_TRUE(Frame().IsWaitCursorShown());
  hosts.waitLock(false);
  EXPECT_EQ(Frame().WaitCursorDepth(), depth);
}

// Detail's play range goes to the playback bar's range display of the recording shown.
TEST(SettingHostsInTheProgram, PlayRangeShowsInThePlaybackBar) {
  const fs::path folder = FreshFolder("setting_hosts_play_range");
  const std::string path = testkit::WriteJdRecording((folder / "range.pkv").string(), {.blocks = {{-5, 4}}});
  ASSERT_TRUE(App().OpenDocumentFile(path));
  auto* bar = dynamic_cast<CToolBarjd*>(Frame().ToolBar());
  ASSERT_NE(bar, nullptr);
  // The recording plays -5 to 4; the dialog's range shows in place of that.
  CurrentParameterSetHosts().setPlayRange(0, -2, 0, 3);
  const auto text = [&](int id) {
    auto* edit = qobject_cast<QLineEdit*>(bar->Control(id));
    return edit ? edit->text().toStdString() : std::string("(no edit)");
  };
  EXPECT_EQ(text(CToolBarjd::IDC_START_FRAME), "-00000002");
  EXPECT_EQ(text(CToolBarjd::IDC_END_FRAME), "+00000003");
  Manager().OnCloseAll();
  QApplication::processEvents();
}

// The bar keeps its connection-made mark on the application: set when the cameras have
// connected, cleared when a generation's check fails.
TEST(SettingHostsInTheProgram, BarKeepsTheConnectionMadeMarkOnTheApplication) {
  auto* bar = dynamic_cast<CZeloBar*>(Frame().ZeloBar());
  ASSERT_NE(bar, nullptr);
  const ZeloBarHosts& hosts = bar->Hosts();
  hosts.setConnectionMade(false);
  EXPECT_FALSE(App().connectionMade);
  EXPECT_FALSE(hosts.connectionMade());
  hosts.setConnectionMade(true);
  EXPECT_TRUE(App().connectionMade);
  EXPECT_TRUE(hosts.connectionMade());
}

}  // namespace
}  // namespace pelmora::road
