// What the pages refuse: out-of-range filters, downloads and log days, an automatic-conversion
// file that matches nothing; and the password that guards the user input-signal assignment.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <fstream>

#include "common/PasswordHash.h"
#include "common/ui/PasswordDlg.h"
#include "pelmora/options/FolderPages.h"
#include "pelmora/options/FrameTimePages.h"
#include "pelmora/options/InputSignalPage.h"
#include "pelmora/options/tests/OptionTestKit.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace pw = platform::window;

struct SheetFixture {
  AppOptions options;
  OptionSheetEnv env;
  testing::FakeOptionBar bar;
  std::unique_ptr<COptionPropertySheet> sheet;

  explicit SheetFixture(int camState = 4) {
    env.bar = &bar;
    bar.connected = camState != 4;
    sheet = std::make_unique<COptionPropertySheet>("Option", nullptr, -1, env, options);
    sheet->m_bCamerasConnected = bar.connected;
    sheet->m_nCamState = camState;
    sheet->BuildPages();
    sheet->EnsureInitialised();
  }
  void Select(QWidget* page) { sheet->SelectTab(sheet->Tabs()->indexOf(page)); }
};

TEST(OptionPageRefusals, OkStaysOpenOnEachRefusal) {
  QTemporaryDir folder;
  const struct {
    const char* name;
    std::function<void(SheetFixture&)> arrange;
    const char* message;  // the message shown (empty: none)
  } cases[] = {
      {"0 simultaneous downloads",
       [](SheetFixture& f) {
         f.Select(f.sheet->live);
         SetControlText(f.sheet->live, 1896, "0");
       },
       "Please enter an integer between 1 and 128."},
      {"200 simultaneous downloads",
       [](SheetFixture& f) {
         f.Select(f.sheet->live);
         SetControlText(f.sheet->live, 1896, "200");
       },
       "Please enter an integer between 1 and 128."},
      {"log days 70000",
       [](SheetFixture& f) {
         f.Select(f.sheet->logSave);
         SetControlText(f.sheet->logSave, 1491, "70000");
       },
       "Please enter an integer between 0 and 65535."},
      {"auto-conversion file matching nothing",
       [&folder](SheetFixture& f) {
         f.Select(f.sheet->autoFcv);
         SetControlText(f.sheet->autoFcv, 1212, (folder.path() + "/none*.fcv").toStdString());
       },
       ""},
  };
  for (const auto& c : cases) {
    SheetFixture f;
    pw::MessageBoxScript boxes;
    c.arrange(f);
    QWidget* page = f.sheet->Tabs()->currentWidget();
    f.sheet->setResult(0);
    f.sheet->OnOK();
    EXPECT_EQ(f.sheet->result(), 0) << c.name;
    EXPECT_EQ(f.sheet->Tabs()->currentWidget(), page) << c.name;
    // Nor can another tab be chosen.
    EXPECT_FALSE(f.sheet->SelectTab(0)) << c.name;
    if (*c.message) {
      ASSERT_EQ(boxes.calls().size(), 2u) << c.name;
      EXPECT_EQ(boxes.calls()[0].text, c.message) << c.name;
    } else {
      EXPECT_TRUE(boxes.calls().empty()) << c.name;
    }
  }
}

TEST(OptionPageRefusals, AutoConversionFileEnablesOkOnlyWhileItMatches) {
  QTemporaryDir folder;
  std::ofstream(folder.filePath("night.fcv").toStdString()) << "[X]\n";
  SheetFixture f;
  f.Select(f.sheet->autoFcv);
  auto* ok = Control<QPushButton>(f.sheet.get(), kIdOk);
  SetControlText(f.sheet->autoFcv, 1212, folder.filePath("day.fcv").toStdString());
  EXPECT_FALSE(ok->isEnabled());
  SetControlText(f.sheet->autoFcv, 1212, folder.filePath("*.fcv").toStdString());
  EXPECT_TRUE(ok->isEnabled());
  Control<QAbstractButton>(f.sheet->autoFcv, 1213)->click();
  // Emptying the name clears the auto-apply check.
  SetControlText(f.sheet->autoFcv, 1212, "");
  EXPECT_FALSE(Control<QAbstractButton>(f.sheet->autoFcv, 1213)->isChecked());
  EXPECT_TRUE(ok->isEnabled());
}

TEST(InputSignalPage, OutOfRangeFiltersAreToldAndRestored) {
  SheetFixture f(1);
  CInputSignalSettingPage& page = *f.sheet->inputSignal;
  f.Select(&page);
  page.OnModeRadio(2);
  SetControlText(&page, 1757, "12.5");
  ASSERT_TRUE(page.OnEditKillFocus(1757));
  pw::MessageBoxScript boxes;
  // Tab out of the trigger filter holding 7000.
  SetControlText(&page, 1757, "7000");
  EXPECT_FALSE(page.OnEditKillFocus(1757));
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text,
            "Please set the value of the Trigger filter within the range from 0.0 to 6553.5. ");
  EXPECT_EQ(ControlText(&page, 1757), "12.5");
  EXPECT_EQ(page.m_signalSet.currentSet.triggerFilter, "12.5");
  // The EST filter holding 9999 keeps the tab when another one is chosen, with one message.
  boxes.clear();
  SetControlText(&page, 1759, "9999");
  page.focusedId = 1759;
  EXPECT_FALSE(f.sheet->SelectTab(0));
  EXPECT_EQ(f.sheet->Tabs()->currentWidget(), &page);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Please set the value of the EST filter within the range from 0.0 to 6553.5. ");
  EXPECT_EQ(page.m_signalSet.currentSet.estFilter, "0.0");
}

TEST(InputSignalPage, ArrowsStepATenthWithinTheRange) {
  SheetFixture f(1);
  CInputSignalSettingPage& page = *f.sheet->inputSignal;
  page.OnModeRadio(2);
  SetControlText(&page, 1757, "0.0");
  Control<UpDown>(&page, 1758)->Press(true);
  EXPECT_EQ(ControlText(&page, 1757), "0.1");
  SetControlText(&page, 1757, "0.0");
  Control<UpDown>(&page, 1758)->Press(false);
  EXPECT_EQ(ControlText(&page, 1757), "0.0");
  SetControlText(&page, 1759, "6553.5");
  Control<UpDown>(&page, 1760)->Press(true);
  EXPECT_EQ(ControlText(&page, 1759), "6553.5");
  EXPECT_EQ(page.m_signalSet.currentSet.estFilter, "6553.5");
}

TEST(InputSignalPage, InViewCustomLeavesTheStartTriggerControlsDisabled) {
  SheetFixture f(2);
  CInputSignalSettingPage& page = *f.sheet->inputSignal;
  page.OnModeRadio(2);
  EXPECT_TRUE(IsControlEnabled(&page, 1597));
  EXPECT_TRUE(IsControlEnabled(&page, 1757));
  for (int id : {1598, 1599, 1608, 1759}) EXPECT_FALSE(IsControlEnabled(&page, id)) << id;
  // The Options sheet hides Register and Read.
  EXPECT_FALSE(ControlWidget(&page, 1816)->isVisibleTo(&page));
}

TEST(InputSignalPage, AnAssignmentOfAbsentSignalsDisablesEverything) {
  AppOptions options;
  OptionSheetEnv env;
  int working = 1;
  env.workingConnectSwitch = &working;
  CCamConnectSettingSheet sheet("c", nullptr, -1, env, options);
  sheet.BuildPages();
  sheet.inputSignal->m_signalSet.systemSet.SetNone();
  sheet.inputSignal->m_signalSet.setting = 0;
  sheet.EnsureInitialised();
  for (int id : {1597, 1600, 1601, 1602, 1605, 1606, 1607, 1608, 1598, 1599, 1603, 1818, 1819, 1820}) {
    EXPECT_FALSE(IsControlEnabled(sheet.inputSignal, id)) << id;
  }
}

TEST(InputSignalPage, AFilterOutOfRangeKeepsTheTabWhenItIsLeftForAnother) {
  // With the window active, choosing another tab hides the edit and takes its focus first.
  SheetFixture f(1);
  CInputSignalSettingPage& page = *f.sheet->inputSignal;
  f.Select(&page);
  page.OnModeRadio(2);
  f.sheet->show();
  f.sheet->activateWindow();
  for (int i = 0; i < 100 && !f.sheet->isActiveWindow(); ++i) QApplication::processEvents();
  ASSERT_TRUE(f.sheet->isActiveWindow());
  QWidget* edit = ControlWidget(&page, 1759);
  edit->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  pw::MessageBoxScript boxes;
  SetControlText(&page, 1759, "9999");
  EXPECT_FALSE(f.sheet->SelectTab(0));
  QApplication::processEvents();
  EXPECT_EQ(f.sheet->Tabs()->currentWidget(), &page);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "Please set the value of the EST filter within the range from 0.0 to 6553.5. ");
  EXPECT_EQ(ControlText(&page, 1759), "0.0");
  EXPECT_EQ(QApplication::focusWidget(), edit);
  // A value in range goes with the page.
  SetControlText(&page, 1759, "99.9");
  EXPECT_TRUE(f.sheet->SelectTab(0));
  EXPECT_EQ(page.m_signalSet.currentSet.estFilter, "99.9");
  EXPECT_EQ(boxes.calls().size(), 1u);
  f.sheet->hide();
}

TEST(InputSignalPage, CustomKindKeepsAbsentSignalsDisabled) {
  AppOptions options;
  OptionSheetEnv env;
  int working = 1;
  env.workingConnectSwitch = &working;
  CCamConnectSettingSheet sheet("c", nullptr, -1, env, options);
  sheet.BuildPages();
  CInputSignalSettingPage& page = *sheet.inputSignal;
  page.m_signalSet.currentSet.estJ3 = -2;
  page.m_signalSet.currentSet.faultStatus = -2;
  page.m_signalSet.currentSet.SetVokaTrigDelay("");
  page.m_signalSet.setting = 2;
  sheet.EnsureInitialised();
  // Opening in the custom kind, and choosing it again after another kind.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      page.OnModeRadio(0);
      page.OnModeRadio(2);
    }
    for (int id : {1597, 1598, 1601, 1757, 1759}) EXPECT_TRUE(IsControlEnabled(&page, id)) << id << " pass " << pass;
    for (int id : {1599, 1605, 2136}) EXPECT_FALSE(IsControlEnabled(&page, id)) << id << " pass " << pass;
  }
}

TEST(InputSignalPage, LeavingAFilterEditStoresOrRefusesItsValue) {
  const struct {
    int edit;
    const char* typed;
    const char* stored;  // the custom assignment's value afterwards
    const char* shown;   // the edit's text afterwards
    bool told;           // the range message was shown
  } cases[] = {{1757, "12.5", "12.5", "12.5", false},
               {1759, "7", "7.0", "7", false},
               {1757, "7000", "20.0", "20.0", true},
               {1759, "---", "---", "---", false}};
  for (const auto& c : cases) {
    SheetFixture f(1);
    CInputSignalSettingPage& page = *f.sheet->inputSignal;
    f.Select(&page);
    page.OnModeRadio(2);
    page.m_signalSet.currentSet.triggerFilter = "20.0";
    pw::MessageBoxScript boxes;
    QWidget* edit = ControlWidget(&page, c.edit);
    SetControlText(&page, c.edit, c.typed);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &leave);
    const std::string& stored = c.edit == 1757 ? page.m_signalSet.currentSet.triggerFilter
                                               : page.m_signalSet.currentSet.estFilter;
    EXPECT_EQ(stored, c.stored) << c.typed;
    EXPECT_EQ(ControlText(&page, c.edit), c.shown) << c.typed;
    EXPECT_EQ(boxes.calls().size(), c.told ? 1u : 0u) << c.typed;
    // The window losing the focus to another window leaves the edit alone.
    boxes.clear();
    SetControlText(&page, c.edit, "8000");
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(edit, &away);
    EXPECT_TRUE(boxes.calls().empty()) << c.typed;
  }
}

TEST(InputSignalPage, RegisteringTheUserAssignmentNeedsThePassword) {
  const std::string stored = HashPassword("Tormavex7");
  ASSERT_FALSE(stored.empty());
  const struct {
    const char* typed;
    bool registered;
  } cases[] = {{"Tormavex7", true}, {"tormavex7", false}, {"Torma vex7!", false}};
  for (const auto& c : cases) {
    AppOptions options;
    options.userSettingPassword = stored;
    OptionSheetEnv env;
    int working = 1;
    env.workingConnectSwitch = &working;
    CCamConnectSettingSheet sheet("c", nullptr, -1, env, options);
    sheet.BuildPages();
    CInputSignalSettingPage& page = *sheet.inputSignal;
    page.m_signalSet.setting = 2;
    sheet.EnsureInitialised();
    page.m_signalSet.currentSet.triggerFilter = "33.3";
    page.UpdateButtons();
    ASSERT_TRUE(IsControlEnabled(&page, 1816));
    pw::MessageBoxScript boxes;
    ScopedUiHooks hooks(testing::ScriptedModal([&c](QDialog& dialog) {
      auto& password = static_cast<CPasswordDlg&>(dialog);
      password.Edit()->setText(QString::fromUtf8(c.typed));
      password.OnOK();
      if (password.result() == 0) password.OnCancel();
    }));
    page.OnRegister();
    EXPECT_EQ(page.m_signalSet.userSet.triggerFilter == "33.3", c.registered) << c.typed;
    EXPECT_EQ(boxes.calls().empty(), c.registered) << c.typed;
    // Register and Read follow: enabled only while custom differs from the user assignment.
    EXPECT_EQ(IsControlEnabled(&page, 1816), !c.registered) << c.typed;
  }
}

}  // namespace
}  // namespace pelmora
