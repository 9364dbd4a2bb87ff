// The I.I. information window (lists with the custom entry, writes with their notices and
// refusals, frequency limits, Apply and Enter, the protection question, refresh and enabling),
// the property list, the I.I. tool bar and the factory's runners, on a scripted JD camera.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "common/ui/DialogControls.h"
#include "common/ui/UiHooks.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/GateDlg.h"
#include "pelmora/setdlg/IIFactory.h"
#include "pelmora/setdlg/IIInfoDlg.h"
#include "pelmora/setdlg/IIPropertyDlg.h"
#include "pelmora/setdlg/IIToolBar.h"
#include "pelmora/setdlg/tests/IITestDoc.h"
#include "platform/window/MessageBox.h"

namespace setdlg_test {
namespace {

using namespace pelmora;
namespace pw = platform::window;
using Strings = std::vector<std::string>;

// The window with the frame's round trip: every notice it sends comes straight back.
class IIInfoUnderTest : public CII_InfoDlg {
 public:
  explicit IIInfoUnderTest(CDevCtlDoc* doc) : CII_InfoDlg(doc, nullptr) { EnsureInitialised(); }
  std::vector<int> notices;

 protected:
  void NotifyFrame(int paramId) override {
    notices.push_back(paramId);
    CII_InfoDlg::NotifyFrame(paramId);
  }
};

Strings ComboItems(const QWidget* root, int id) {
  Strings items;
  auto* combo = Control<QComboBox>(root, id);
  for (int i = 0; combo && i < combo->count(); ++i) items.push_back(S(combo->itemText(i)));
  return items;
}

std::string ComboText(const QWidget* root, int id) {
  auto* combo = Control<QComboBox>(root, id);
  return combo ? S(combo->currentText()) : std::string();
}

void Type(QWidget* root, int id, const char* text) { Control<QLineEdit>(root, id)->setText(QString::fromUtf8(text)); }

TEST(IIInfoDlg, ShowsTheCameraAndTheCustomValueEntryForACustomGate) {
  IITestDoc doc;
  doc.gate = -1;
  doc.customGate = 1500;
  doc.gain = 70;
  doc.multi = true;
  doc.playGate = "CUSTOM";
  doc.playCustomGate = 250;
  doc.playGain = "CUSTOM";
  doc.playCustomGain = 12;
  IIInfoUnderTest window(&doc);
  EXPECT_EQ(ComboItems(&window, CII_InfoDlg::kIdGate),
            (Strings{"1ms", "100us", "10us", "1us", "100ns", "20ns", "1500ns", "CUSTOM"}));
  EXPECT_EQ(ComboText(&window, CII_InfoDlg::kIdGate), "1500ns") << "the custom value, not CUSTOM";
  EXPECT_EQ(ComboText(&window, CII_InfoDlg::kIdGain), "70");
  EXPECT_EQ(ComboText(&window, CII_InfoDlg::kIdExposureMode), "MULTI");
  const std::pair<int, const char*> shown[] = {
      {CII_InfoDlg::kIdFrequency, "4"},        {CII_InfoDlg::kIdInterval, "1000"},  {CII_InfoDlg::kIdTimeProtect, "30"},
      {CII_InfoDlg::kIdWarningLevel, "100"},   {CII_InfoDlg::kIdProtectLevel, "200"}, {CII_InfoDlg::kIdPlayGate, "250ns"},
      {CII_InfoDlg::kIdPlayGain, "12"},        {CII_InfoDlg::kIdPlayExposureMode, "MULTI"},
      {CII_InfoDlg::kIdPlayFrequency, "2"},    {CII_InfoDlg::kIdPlayInterval, "600"}};
  for (auto [id, text] : shown) EXPECT_EQ(ControlText(&window, id), text) << id;
  EXPECT_TRUE(Control<QCheckBox>(&window, CII_InfoDlg::kIdOverLight)->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(&window, CII_InfoDlg::kIdAutoShutdown)->isChecked());
  const std::tuple<int, int, int> spins[] = {{CII_InfoDlg::kIdFrequencySpin, 1, 16},
                                             {CII_InfoDlg::kIdIntervalSpin, 500, 9990000},
                                             {CII_InfoDlg::kIdTimeProtectSpin, 1, 60},
                                             {CII_InfoDlg::kIdWarningLevelSpin, 0, 999},
                                             {CII_InfoDlg::kIdProtectLevelSpin, 0, 999}};
  for (auto [id, low, high] : spins) {
    auto* spin = Control<QSpinBox>(&window, id);
    ASSERT_NE(spin, nullptr) << id;
    EXPECT_EQ(spin->minimum(), low) << id;
    EXPECT_EQ(spin->maximum(), high) << id;
  }
  EXPECT_FALSE(IsControlEnabled(&window, CII_InfoDlg::kIdApply));
  EXPECT_TRUE(IsControlEnabled(&window, CII_InfoDlg::kIdGate));

  if (const QString dir = qEnvironmentVariable("TORMAVEX_TEST_OUTPUT"); !dir.isEmpty()) {
    QDir().mkpath(dir);
    window.adjustSize();
    EXPECT_TRUE(window.grab().save(dir + QStringLiteral("/ii_information_window.png")));
  }
}

TEST(IIInfoDlg, AValueMissingFromItsListSelectsNoEntry) {
  IITestDoc doc;
  doc.gate = 2000000;  // "2ms", not offered
  doc.gain = 55;
  IIInfoUnderTest window(&doc);
  for (int id : {CII_InfoDlg::kIdGate, CII_InfoDlg::kIdGain})
    EXPECT_EQ(Control<QComboBox>(&window, id)->currentIndex(), -1) << "not the first entry: " << id;
  doc.gate = 10000;
  window.OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, 1, 2050);
  EXPECT_EQ(ComboText(&window, CII_InfoDlg::kIdGate), "10us");
  doc.SetConnected(false);
  window.OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, 1, 2052);
  EXPECT_EQ(Control<QComboBox>(&window, CII_InfoDlg::kIdGain)->currentIndex(), -1) << "nothing selected offline";
}

TEST(IIInfoDlg, ListChoicesWriteTheCameraAndAnnounceTheParameter) {
  const struct {
    int control;
    const char* item;
    Strings writes;
    int notice;
  } rows[] = {
      {CII_InfoDlg::kIdGate, "10us", {"gate 10us"}, 2050},
      // The custom value entry: all its digits count (1.5 us is 1500 ns).
      {CII_InfoDlg::kIdGate, "1.5us", {"gate CUSTOM", "customGate 1500"}, 2051},
      {CII_InfoDlg::kIdGain, "80", {"gain 80"}, 2052},
      {CII_InfoDlg::kIdGain, "35", {"gain CUSTOM", "customGain 35"}, 2053},
      {CII_InfoDlg::kIdExposureMode, "MULTI", {"mode MULTI"}, 2054},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.item);
    IITestDoc doc;
    doc.m_nTimeUnit = 1;  // the custom gate shows in microseconds
    IIInfoUnderTest window(&doc);
    auto* combo = Control<QComboBox>(&window, r.control);
    const int index = combo->findText(QString::fromUtf8(r.item));
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    EXPECT_EQ(doc.writes, r.writes);
    EXPECT_EQ(window.notices, std::vector<int>{r.notice});
    EXPECT_TRUE(IsControlEnabled(&window, CII_InfoDlg::kIdClose)) << "unlocked after the write";
  }
}

TEST(IIInfoDlg, TheCustomEntryRunsTheGateDialogAndItsCancelPutsTheListBack) {
  IITestDoc doc;
  doc.gate = 100;  // "100ns"
  IIInfoUnderTest window(&doc);
  const int custom = Control<QComboBox>(&window, CII_InfoDlg::kIdGate)->findText(QStringLiteral("CUSTOM"));
  int answer = kIdCancel;
  ScopedUiHooks hooks([&] {
    UiHooks h;
    h.runModal = [&](QDialog& d) {
      auto& gate = dynamic_cast<CGateDlg&>(d);
      Control<QRadioButton>(&gate, CGateDlg::kIdUs)->click();
      Control<QLineEdit>(&gate, CGateDlg::kIdEdit)->setText(QStringLiteral("3"));
      if (answer == kIdOk) gate.OnOK();
      return answer;
    };
    return h;
  }());
  EXPECT_EQ(window.WriteValue(CII_InfoDlg::kIdGate, std::to_string(custom)), 0);
  EXPECT_TRUE(doc.writes.empty());
  EXPECT_EQ(ComboText(&window, CII_InfoDlg::kIdGate), "100ns") << "the camera's gate again";
  EXPECT_EQ(window.notices, std::vector<int>{2051}) << "announced after a cancel too";

  answer = kIdOk;
  EXPECT_EQ(window.WriteValue(CII_InfoDlg::kIdGate, std::to_string(custom)), 1);
  EXPECT_EQ(doc.writes, (Strings{"gate CUSTOM", "customGate 3000"}));
  EXPECT_EQ(doc.m_nTimeUnit, 1);
  EXPECT_EQ(ComboText(&window, CII_InfoDlg::kIdGate), "3us");
}

TEST(IIInfoDlg, EditsWriteWithinTheirLimitsAndARefusalShowsTheCameraAgain) {
  IITestDoc doc;
  IIInfoUnderTest window(&doc);
  {
    pw::MessageBoxScript boxes;
    Type(&window, CII_InfoDlg::kIdFrequency, "17");
    EXPECT_EQ(window.WriteValue(CII_InfoDlg::kIdFrequency, "17"), 0);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, "17\nInput Error. [ 1 to 16 ] ");
    EXPECT_EQ(ControlText(&window, CII_InfoDlg::kIdFrequency), "4");
    EXPECT_TRUE(doc.writes.empty());
    EXPECT_EQ(window.notices, std::vector<int>{2055});
  }
  {
    pw::MessageBoxScript boxes;
    EXPECT_EQ(window.WriteValue(CII_InfoDlg::kIdInterval, "499"), 0);
    EXPECT_EQ(boxes.calls().at(0).text, "499\nInput Error. [ 500 to 9990000 ] ");
  }
  EXPECT_EQ(window.WriteValue(CII_InfoDlg::kIdFrequency, "16"), 1);
  EXPECT_EQ(window.WriteValue(CII_InfoDlg::kIdInterval, "9990000"), 1);
  EXPECT_EQ(window.WriteValue(CII_InfoDlg::kIdTimeProtect, "45"), 1);
  EXPECT_EQ(window.WriteValue(CII_InfoDlg::kIdWarningLevel, "300"), 1);
  EXPECT_EQ(window.WriteValue(CII_InfoDlg::kIdProtectLevel, "400"), 1);
  EXPECT_EQ(doc.writes, (Strings{"multi 16 1000", "multi 16 9990000", "time 45", "warning 300", "protect 400"}));
  EXPECT_EQ(window.notices, (std::vector<int>{2055, 2055, 2055, 2055, 2062, 2058, 2059}));

  doc.refuse = true;
  Type(&window, CII_InfoDlg::kIdWarningLevel, "5");
  EXPECT_EQ(window.WriteValue(CII_InfoDlg::kIdWarningLevel, "5"), 0);
  EXPECT_EQ(ControlText(&window, CII_InfoDlg::kIdWarningLevel), "300");

  // A number too long for the camera's field is refused, not cut to a different value.
  doc.refuse = false;
  doc.writes.clear();
  for (int id : {CII_InfoDlg::kIdTimeProtect, CII_InfoDlg::kIdWarningLevel, CII_InfoDlg::kIdProtectLevel}) {
    Type(&window, id, "4294967341");
    EXPECT_EQ(window.WriteValue(id, "4294967341"), 0) << id;
  }
  EXPECT_TRUE(doc.writes.empty());
  EXPECT_EQ(ControlText(&window, CII_InfoDlg::kIdTimeProtect), "45");

  // Without an image intensifier the multiple exposure is not written.
  doc.refuse = false;
  doc.hasII = false;
  doc.writes.clear();
  EXPECT_EQ(window.WriteValue(CII_InfoDlg::kIdFrequency, "3"), 0);
  EXPECT_TRUE(doc.writes.empty());
}

TEST(IIInfoDlg, ApplyFollowsTheEditsAndEnterWritesOnlyTheEditTypedIn) {
  IITestDoc doc;
  IIInfoUnderTest window(&doc);
  Type(&window, CII_InfoDlg::kIdTimeProtect, "30");  // the camera's value
  EXPECT_FALSE(IsControlEnabled(&window, CII_InfoDlg::kIdApply));
  Type(&window, CII_InfoDlg::kIdTimeProtect, "31");
  EXPECT_TRUE(IsControlEnabled(&window, CII_InfoDlg::kIdApply));
  Type(&window, CII_InfoDlg::kIdTimeProtect, "30");
  Type(&window, CII_InfoDlg::kIdInterval, "800");
  EXPECT_TRUE(IsControlEnabled(&window, CII_InfoDlg::kIdApply));

  window.show();
  QApplication::setActiveWindow(&window);
  Type(&window, CII_InfoDlg::kIdWarningLevel, "111");
  Control<QLineEdit>(&window, CII_InfoDlg::kIdWarningLevel)->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(Control<QLineEdit>(&window, CII_InfoDlg::kIdWarningLevel), &enter);
  EXPECT_EQ(doc.writes, Strings{"warning 111"}) << "the interval waits for Apply";
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&window, &escape);
  EXPECT_TRUE(window.isVisible()) << "Escape does not close the window";

  doc.writes.clear();
  window.OnApply();
  // The interval typed beside the frequency survives the frequency's refresh.
  EXPECT_EQ(doc.writes, (Strings{"time 30", "warning 111", "protect 200", "multi 4 1000", "multi 4 800"}));
  EXPECT_EQ(ControlText(&window, CII_InfoDlg::kIdInterval), "800");
  EXPECT_FALSE(IsControlEnabled(&window, CII_InfoDlg::kIdApply));
  window.hide();
}

TEST(IIInfoDlg, SwitchingProtectionOffAsksFirstAndARefusalShowsTheCamera) {
  IITestDoc doc;
  IIInfoUnderTest window(&doc);
  auto* overLight = Control<QCheckBox>(&window, CII_InfoDlg::kIdOverLight);
  {
    pw::MessageBoxScript boxes;
    boxes.answer(pw::IDCANCEL);
    overLight->click();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].caption, "Warning");
    EXPECT_EQ(boxes.calls()[0].text, "Are you sure?\nThe I.I. sensor shall be not protected.");
    EXPECT_TRUE(overLight->isChecked());
    EXPECT_TRUE(overLight->isEnabled());
    EXPECT_TRUE(doc.writes.empty());
    boxes.answer(pw::IDOK);
    overLight->click();
  }
  EXPECT_EQ(doc.writes, Strings{"overLight 0"});
  // Already off at the camera: no question.
  auto* shutdown = Control<QCheckBox>(&window, CII_InfoDlg::kIdAutoShutdown);
  pw::MessageBoxScript boxes;
  shutdown->click();
  shutdown->click();
  EXPECT_TRUE(boxes.calls().size() == 1u) << "asked only while the camera reports it on";
  doc.refuse = true;
  doc.writes.clear();
  overLight->click();
  EXPECT_EQ(doc.writes, Strings{"overLight 1"});
  EXPECT_FALSE(overLight->isChecked()) << "a refused switch shows the camera's state";
  EXPECT_TRUE(window.notices.empty()) << "check boxes send no notice";
}

TEST(IIInfoDlg, NoticesRefreshTheActiveCameraAndEnablingFollowsTheState) {
  IITestDoc doc;
  IIInfoUnderTest window(&doc);
  doc.warningLevel = 555;
  doc.multiText = "7 900";
  doc.playMode = "SINGLE";
  doc.SetActiveInFrame(false);
  window.OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, 1, 2058);
  EXPECT_EQ(ControlText(&window, CII_InfoDlg::kIdWarningLevel), "100") << "not the active camera";
  doc.SetActiveInFrame(true);
  // The JD frame hands its notices over by the slot's name.
  for (int id : {2058, 2055, 3054})
    EXPECT_TRUE(QMetaObject::invokeMethod(&window, "OnFrameMessage", Qt::DirectConnection,
                                          Q_ARG(uint, CDevCtrlChildFrame::kMsgParameterChanged), Q_ARG(int, 1),
                                          Q_ARG(int, id)));
  EXPECT_EQ(ControlText(&window, CII_InfoDlg::kIdWarningLevel), "555");
  EXPECT_EQ(ControlText(&window, CII_InfoDlg::kIdFrequency), "7");
  EXPECT_EQ(ControlText(&window, CII_InfoDlg::kIdInterval), "900");
  EXPECT_EQ(ControlText(&window, CII_InfoDlg::kIdPlayExposureMode), "SINGLE");

  doc.m_strState = "REC";
  window.OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, 1, 9999);
  for (int id : {1479, 1480, 1481, 1510, 1511, 1512, 1513, 1514, 1515, 1516, 1517, 1518, 1519, 1520, 1521})
    EXPECT_FALSE(IsControlEnabled(&window, id)) << id;
  doc.m_strState = "VIEW";
  window.OnFrameMessage(CDevCtrlChildFrame::kMsgCameraModeChanged, 1, 5);
  EXPECT_TRUE(IsControlEnabled(&window, CII_InfoDlg::kIdGate));
  doc.hasII = false;
  window.UpdateEnabling();
  EXPECT_FALSE(IsControlEnabled(&window, CII_InfoDlg::kIdGate));
}

TEST(IIPropertyDlg, ListsTheRowsWhoseFieldsArePresent) {
  std::vector<std::string> fields(40);
  for (size_t i = 0; i < fields.size(); ++i) fields[i] = "f" + std::to_string(i);
  fields[19] = std::string(200, 'w');
  const auto rows = CIIPropertyDlg::Rows(fields);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"State of operation", "f38"}));
  EXPECT_EQ(rows[1].first, "Warning level");
  EXPECT_EQ(rows[1].second, std::string(127, 'w')) << "cells hold 127 characters";
  EXPECT_EQ(rows[2], (std::pair<std::string, std::string>{"Protection level", "f20"}));
  EXPECT_EQ(CIIPropertyDlg::Rows(std::vector<std::string>(50)).size(), 7u);
  EXPECT_TRUE(CIIPropertyDlg::Rows({}).empty());

  CIIPropertyDlg dialog;
  dialog.m_fields = fields;
  dialog.EnsureInitialised();
  auto* list = Control<QTreeWidget>(&dialog, CIIPropertyDlg::kIdList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->topLevelItemCount(), 3);
  EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("ITEM"));
  EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("VALUE"));
}

TEST(IIToolBar, StatusEnablingAndCommands) {
  CIIToolBar bar;
  ASSERT_EQ(bar.CreateBar(), 0);
  EXPECT_EQ(ComboItems(&bar, CIIToolBar::kIdGate), Strings{"CUSTOM"});
  EXPECT_EQ(ComboItems(&bar, CIIToolBar::kIdExposureMode), Strings{"MULTI"});
  for (int id : {CIIToolBar::kIdGate, CIIToolBar::kIdGain, CIIToolBar::kIdExposureMode})
    EXPECT_FALSE(IsControlEnabled(&bar, id)) << id;
  EXPECT_EQ(ControlText(&bar, CIIToolBar::kIdStatusText), "OFF");

  const std::tuple<int, int, const char*> statuses[] = {
      {0, 395, "OFF"}, {1, 390, "READY"}, {2, 392, "WARNING"}, {3, 391, "PROTECTED"}, {7, 395, "OFF"}};
  for (auto [status, icon, text] : statuses) {
    bar.SetModeIcon(status);
    EXPECT_EQ(bar.ModeIconId(), icon) << status;
    EXPECT_EQ(ControlText(&bar, CIIToolBar::kIdStatusText), text) << status;
  }
  // The JD frame names the status through the icon control.
  ControlWidget(&bar, CIIToolBar::kIdStatusIcon)->setProperty("modeIcon", 2);
  EXPECT_EQ(bar.ModeIconId(), 392);

  SetControlText(&bar, CIIToolBar::kIdPlayGate, "1us");
  bar.EnableAll(true);
  EXPECT_EQ(ControlText(&bar, CIIToolBar::kIdPlayGate), "1us");
  EXPECT_TRUE(IsControlEnabled(&bar, CIIToolBar::kIdInterval));
  // The QV frames switch the bar off by name, without knowing its class.
  EXPECT_TRUE(QMetaObject::invokeMethod(&bar, "EnableAll", Q_ARG(bool, false)));
  for (int id : {CIIToolBar::kIdPlayGate, CIIToolBar::kIdPlayGain, CIIToolBar::kIdPlayExposureMode})
    EXPECT_EQ(ControlText(&bar, id), "---") << id;
  EXPECT_FALSE(IsControlEnabled(&bar, CIIToolBar::kIdFrequency));

  std::vector<int> commands;
  bar.commandSink = [&](int id) { commands.push_back(id); };
  bar.EnableAll(true);
  emit Control<QComboBox>(&bar, CIIToolBar::kIdGain)->activated(0);
  Control<QAbstractButton>(&bar, CIIToolBar::kIdReset)->click();
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(ControlWidget(&bar, CIIToolBar::kIdInterval), &out);
  EXPECT_EQ(commands, (std::vector<int>{CIIToolBar::kIdGain, CIIToolBar::kIdReset, CIIToolBar::kIdInterval}));
}

TEST(IIFactory, RunnersOfTheFrameAndTheGrid) {
  RegisterIIDialogs();
  IITestDoc doc;
  ScopedUiHooks hooks([] {
    UiHooks h;
    h.runModal = [](QDialog& d) {
      if (auto* gate = dynamic_cast<CGateDlg*>(&d)) {
        EXPECT_EQ(ControlText(gate, CGateDlg::kIdEdit), "2.5");
        Control<QRadioButton>(gate, CGateDlg::kIdMs)->click();
        Control<QLineEdit>(gate, CGateDlg::kIdEdit)->setText(QStringLiteral("2"));
        gate->OnOK();
        return kIdOk;
      }
      return kIdCancel;
    };
    return h;
  }());
  DevDialogRequest gate;
  gate.dialog = DevDialog::IIGate;
  gate.docs = {&doc};
  gate.text = "us";
  gate.option = 2500;
  const DevDialogResult chosen = RunDevDialog(gate);
  EXPECT_EQ(chosen.code, kIdOk);
  EXPECT_EQ(chosen.value, 2000000);
  EXPECT_EQ(chosen.text, "ms");
  EXPECT_TRUE(doc.writes.empty()) << "the frame writes after OK";

  // Opened from the Detail settings dialog, the window belongs to it while it runs and to the
  // frame afterwards, so the frame's window outlives the dialog.
  CZeloChildFrame frame;
  auto* detail = new QDialog(&frame);
  frame.m_pDetailDlg = detail;
  DevDialogRequest info;
  info.dialog = DevDialog::IIInfo;
  info.doc = &doc;
  info.parent = &frame;
  const DevDialogResult made = RunDevDialog(info);
  QPointer<QWidget> window = made.window;
  ASSERT_NE(window, nullptr);
  EXPECT_NE(dynamic_cast<CII_InfoDlg*>(window.data()), nullptr);
  EXPECT_FALSE(window->isVisible()) << "the frame shows it";
  EXPECT_EQ(window->parentWidget(), detail);
  detail->done(kIdOk);
  frame.m_pDetailDlg = nullptr;
  delete detail;
  ASSERT_FALSE(window.isNull());
  EXPECT_EQ(window->parentWidget(), &frame);
  delete window.data();

  // The grid's multiple-exposure cell.
  std::string ran;
  ScopedUiHooks gridHooks([&] {
    UiHooks h;
    h.runModal = [&](QDialog& d) {
      ran = d.windowTitle().toStdString();
      return kIdCancel;
    };
    return h;
  }());
  DevDialogRequest cell;
  cell.dialog = DevDialog::GridCell;
  cell.text = "CMultiExposureSettingDlg2";
  cell.docs = {&doc};
  EXPECT_EQ(RunDevDialog(cell).code, kIdCancel);
  EXPECT_EQ(ran, "MultiExposure Setting");

  DevDialogRequest other;
  other.dialog = DevDialog::GridCell;
  other.text = "NoSuchDialog";
  EXPECT_EQ(RunDevDialog(other).code, kIdCancel) << "passed on down the chain";
}

TEST(IIInfoDlg, TheFrameMakesItAnewAndItsCloseAsksTheFrameToHideIt) {
  RegisterIIDialogs();
  CZeloChildFrame frame;
  auto* detailButtonHolder = new QWidget;  // the frame deletes it
  auto* infoButton = new QPushButton(detailButtonHolder);
  infoButton->setObjectName(QStringLiteral("id1474"));
  infoButton->setEnabled(false);
  frame.m_pDetailDlg = detailButtonHolder;  // not a dialog: the window stays with the frame
  frame.OnZeloMessage(CZeloChildFrame::kMsgIIInfo1, 0, 0);
  QPointer<QWidget> first = frame.m_pIIInfoDlg;
  ASSERT_NE(dynamic_cast<CII_InfoDlg*>(first.data()), nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->parentWidget(), &frame);
  frame.OnZeloMessage(CZeloChildFrame::kMsgIIInfo1, 0, 0);
  EXPECT_TRUE(first.isNull()) << "every opening makes a new window";
  auto* window = dynamic_cast<CII_InfoDlg*>(frame.m_pIIInfoDlg);
  ASSERT_NE(window, nullptr);
  Control<QPushButton>(window, CII_InfoDlg::kIdClose)->click();
  EXPECT_TRUE(window->isVisible()) << "the close is posted to the frame";
  QApplication::processEvents();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(frame.m_pIIInfoDlg, window) << "closing only hides it";
  EXPECT_TRUE(infoButton->isEnabled());
}

}  // namespace
}  // namespace setdlg_test
