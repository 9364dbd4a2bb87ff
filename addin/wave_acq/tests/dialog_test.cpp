// The A/D settings dialog and its small dialogs on simulated boards: the number checks, the rate
// limit over two devices, the sampling-time and trigger-count checks, a configuration set saved
// and loaded, the channel list's widths, checks and range edits, the live monitor on two boards,
// and the linear-equation and model-choice dialogs. Screenshots land in test-output.

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "addin/common/LittleEndian.h"
#include "addin/wave_acq/ui/CtmCbListCtrl.h"
#include "addin/wave_acq/ui/Dt98CfgDlg.h"
#include "addin/wave_acq/ui/LinearEquDlg.h"
#include "addin/wave_acq/ui/MonitorGraph.h"
#include "addin/wave_acq/ui/NumberChecks.h"
#include "addin/wave_acq/tests/QuillonFixture.h"
#include "common/ui/testing/WindowTexts.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/IniFile.h"
#include "ulvolib/Utility/StringTableText.h"

namespace quillon::test {
namespace {

namespace win = platform::window;

TEST(NumberChecks, RealAndWholeTexts) {
  struct Case {
    const char* text;
    int message;
    float value;
  } reals[] = {{"+1.5", 0, 1.5f},         {"1+5", kMsgPlusPosition, 0}, {"-", 0, 0.0f},
               {"-2.25", 0, -2.25f},      {"1-2", kMsgMinusPosition, 0}, {"1.2.3", kMsgTwoDots, 0},
               {"..5", kMsgTwoDots, 0},   {"1,5", kMsgNotNumber, 0},     {"", 0, 0.0f}};
  for (const Case& c : reals) {
    float v = -99;
    EXPECT_EQ(CheckRealText(c.text, v), c.message) << c.text;
    if (c.message == 0) {
      EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
  }
  std::uint32_t w = 0;
  EXPECT_EQ(CheckWholeText("-5", w), kMsgNotNumber);
  EXPECT_EQ(CheckWholeText("5 ", w), kMsgNotNumber);
  EXPECT_EQ(CheckWholeText("60000", w), 0);
  EXPECT_EQ(w, 60000u);
}

class Dialogs : public QuillonTest {
 protected:
  void SetUp() override {
    QuillonTest::SetUp();
    // The DT9836 of this file allows 50 kHz, the DT9834 100 kHz for four list entries.
    platform::daq::SetBoardFile(Write("boards.ini", "[BOARDS]\nCount=2\n[BOARD_0]\nName=DT9834(00)\n"
                                                    "Product=DT9834-16-0-16-OEM\n[BOARD_1]\nName=DT9836(00)\n"
                                                    "Product=DT9836-12-2-OEM\nMaxRate=50000\n"));
    ASSERT_EQ(Init(), 1);
    d34_ = Device("DT9834(00)", "[ADDEV]\nDEV_NAME=DT9834(00)\nUSE_CHANNELS=3\n[ADCH_0]\nCH_NO=0\n[ADCH_1]\nCH_NO=1\n[ADCH_2]\nCH_NO=2\n");
    d36_ = Device("DT9836(00)", "[ADDEV]\nDEV_NAME=DT9836(00)\nUSE_CHANNELS=1\n[ADCH_0]\nCH_NO=4\nCH_NAME=Force\n");
  }
  Dt98DevEx* Device(const char* board, const std::string& settings) {
    addin::AcqDevice h = Open(board);
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(DevPath(addin::kAcqLoadDeviceSettings, h, Write(std::string(board) + ".ini", settings)), 1);
    return dynamic_cast<Dt98DevEx*>(State().current->Find(h));
  }
  std::unique_ptr<CDt98CfgDlg> Both() {
    auto d = std::make_unique<CDt98CfgDlg>(std::map<std::string, Dt98DevEx*>{{"DT9834(00)", d34_}, {"DT9836(00)", d36_}},
                                           std::map<std::string, int>{{"DT9834(00)", 1}},
                                           folder_.string());
    d->SetModel("DT9834");
    d->FillList();
    return d;
  }
  template <class W>
  static W* Find(QWidget* dialog, int id) {
    return dialog->findChild<W*>(QStringLiteral("id%1").arg(id));
  }
  static std::vector<std::string> Texts(const win::MessageBoxScript& script) {
    std::vector<std::string> out;
    for (const auto& c : script.calls()) out.push_back(c.text);
    return out;
  }
  Dt98DevEx* d34_ = nullptr;
  Dt98DevEx* d36_ = nullptr;
};

TEST_F(Dialogs, RateLimitOverTwoDevicesAndTheOtherChecks) {
  auto dialog = Both();
  win::MessageBoxScript script;
  // Rows: collective, 16 of the DT9834, 12 of the DT9836; check three and one.
  CtmCbListCtrl* list = dialog->List();
  ASSERT_EQ(list->GetItemCount(), 1 + 16 + 12);
  list->CheckRow(17 + 4, true);
  EXPECT_EQ(dialog->RebuildChecked(), 4);
  EXPECT_EQ(Find<QLineEdit>(dialog.get(), 5047)->text(), "50000");
  auto* rate = Find<QLineEdit>(dialog.get(), 5002);
  rate->setText("60000");
  EXPECT_FALSE(dialog->CheckSamplingRate());
  rate->setText("0");
  EXPECT_FALSE(dialog->CheckSamplingRate());
  rate->setText("1,0");
  EXPECT_FALSE(dialog->CheckSamplingRate());
  rate->setText("1000");
  EXPECT_TRUE(dialog->CheckSamplingRate());
  EXPECT_EQ(Texts(script), (std::vector<std::string>{
                               "The sampling rate exceeds the maximum value.\nInput the sampling rate of 50000[Hz] or less.",
                               "Input Sampling Rate.",
                               "Characters other than a numerical value were inputted.\nPlease input a numerical value."}));
  EXPECT_EQ(script.calls()[0].caption, "DT9834(00)");
  EXPECT_EQ(script.calls()[2].caption, "Warning");
  script.clear();

  // Sampling time: 0.0001 s at 1000 Hz is no whole sample, unless the cameras set the time.
  Find<QRadioButton>(dialog.get(), 5028)->click();
  Find<QLineEdit>(dialog.get(), 5030)->setText("0.0001");
  EXPECT_TRUE(dialog->CheckSamplingTime()) << "Same as Camera";
  auto* trigger = Find<QComboBox>(dialog.get(), 5034);
  trigger->setCurrentIndex(1);
  emit trigger->textActivated(trigger->currentText());
  EXPECT_EQ(dialog->TriggerType(), 1);
  EXPECT_FALSE(dialog->CheckSamplingTime());
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].text, "Sampling Rate is 1000[Hz].\nInput the period of 0.001000 [sec] or more. ");
  script.clear();

  auto* count = Find<QLineEdit>(dialog.get(), 5041);
  for (const char* text : {"0", "1000"}) {
    count->setText(text);
    EXPECT_FALSE(dialog->CheckTriggerNoise()) << text;
  }
  count->setText("999");
  EXPECT_TRUE(dialog->CheckTriggerNoise());
  EXPECT_EQ(script.calls()[0].text,
            "Please set the value of the Trigger Active Sample Count within the range from 1 to 999. ");
}

// The trigger edge and the sampling-time kind are separate choices: each shows its setting, and
// choosing one leaves the other as it was (OK reads the sampling-time kind from its button).
TEST_F(Dialogs, EdgeAndSamplingTimeChoicesStayApart) {
  auto dialog = Both();
  auto* rising = Find<QRadioButton>(dialog.get(), 5004);
  auto* falling = Find<QRadioButton>(dialog.get(), 5005);
  auto* byTime = Find<QRadioButton>(dialog.get(), 5028);
  auto* byFrames = Find<QRadioButton>(dialog.get(), 5029);
  EXPECT_TRUE(falling->isChecked()) << "TRIG_EDGE 1";
  EXPECT_TRUE(byTime->isChecked()) << "PERIOD_TYP 0";
  auto* trigger = Find<QComboBox>(dialog.get(), 5034);
  trigger->setCurrentIndex(1);
  emit trigger->textActivated(trigger->currentText());
  struct Step {
    QRadioButton* click;
    QRadioButton* edge;
    QRadioButton* period;
  };
  for (const Step& step : {Step{byFrames, falling, byFrames}, Step{rising, rising, byFrames},
                           Step{byTime, rising, byTime}, Step{falling, falling, byTime}}) {
    step.click->click();
    EXPECT_TRUE(step.edge->isChecked()) << step.click->objectName().toStdString();
    EXPECT_TRUE(step.period->isChecked()) << step.click->objectName().toStdString();
  }
}

TEST_F(Dialogs, ConfigurationSetSavedAndLoaded) {
  auto dialog = Both();
  win::MessageBoxScript script;
  // Save... checks the values before it asks for a file: a rate of 0 opens no file dialog.
  {
    bool asked = false;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&asked] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* files = qobject_cast<QFileDialog*>(w); files != nullptr && files->isVisible()) {
          asked = true;
          files->reject();
        }
      }
    });
    closer.start(200);
    Find<QLineEdit>(dialog.get(), 5002)->setText("0");
    Find<QPushButton>(dialog.get(), 5000)->click();
    EXPECT_FALSE(asked);
    EXPECT_EQ(Texts(script), std::vector<std::string>{"Input Sampling Rate."});
    script.clear();
  }
  Find<QLineEdit>(dialog.get(), 5002)->setText("2000");
  const std::string path = OutputFolder() + "/ad-settings-set.ini";
  std::filesystem::remove(path);
  ASSERT_TRUE(dialog->SaveTo(path));
  EXPECT_TRUE(script.calls().empty());
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  EXPECT_EQ(text.str().rfind("[AD]\nDEVICES=2\nDEV_NAME=DT9834(00),DT9836(00)\nTYPE_CLOCK=0\nFREQ_SAMPLE=2000\n"
                             "TRIG_TYPE=5\nTRIG_EDGE=1\n",
                             0),
            0u)
      << text.str();
  EXPECT_NE(text.str().find("[DEV0]\nUSE_CHANNELS=3\n"), std::string::npos);
  EXPECT_NE(text.str().find("[DEV1]\nUSE_CHANNELS=0\n"), std::string::npos) << "nothing of the DT9836 is checked";
  EXPECT_NE(text.str().find("TNP_ENB=0\nTNP_ASC=1\nPERIOD_TYP=0\nPERIOD_TIME=0.000000\nPERIOD_FRAMES=0\n"),
            std::string::npos);

  // A dialog of the DT9836 alone takes the file's first device, whatever its name: its channel 4
  // is not in the file's first device, so only the common settings change.
  CDt98CfgDlg one(d36_, folder_.string());
  one.SetModel("DT9836");
  one.FillList();
  ASSERT_TRUE(one.LoadFrom(path));
  EXPECT_EQ(Find<QLineEdit>(&one, 5002)->text(), "2000");
  EXPECT_EQ(one.Devices().begin()->second.checked, (std::set<int>{0, 1, 2, 4}))
      << "channels 0 to 2 of the file's first device are checked";
}

TEST_F(Dialogs, ChannelListWidthsChecksAndRanges) {
  Write("Quillon.ini", "[ChannelListWidth]\nItems=2\nItemWidth0=80\n");
  {
    auto dialog = Both();
    CtmCbListCtrl* list = dialog->List();
    EXPECT_EQ(list->columnWidth(0), 80);
    EXPECT_EQ(list->columnWidth(1), 150);
    int notices = 0;
    int lastRow = -1;
    list->onCheckChanged = [&](int row, bool) {
      ++notices;
      lastRow = row;
    };
    list->CheckAll(true);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(lastRow, 0);
    for (int r = 0; r < list->GetItemCount(); ++r) EXPECT_TRUE(list->GetCheck(r)) << r;
    EXPECT_EQ(list->GetItemText(17 + 4, 0), "4  DT9836(00)");
    EXPECT_EQ(list->GetItemText(17 + 4, 1), "Force");
    EXPECT_EQ(list->GetItemText(17 + 5, 1), "Chan 5");
    list->setColumnWidth(1, 200);

    // A range chosen in one DT9834 row changes that row only.
    dialog->OnCellEdited(2, 2, "+/-5V");
    EXPECT_EQ(dialog->Devices()["DT9834(00)"].channels[1].U16(cr::kRange), 1);
    EXPECT_EQ(dialog->Devices()["DT9834(00)"].channels[0].U16(cr::kRange), 0);
    // A name of 33 characters is refused with the width; a unit of 16 is taken.
    win::MessageBoxScript script;
    dialog->OnCellEdited(1, 1, std::string(33, 'x'));
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text,
              "The character string is too long.\nThe maximum length of character string is 32.");
    EXPECT_EQ(list->GetItemText(1, 1), "0") << "the name read from the settings file returns";
    dialog->OnCellEdited(1, 3, std::string(16, 'u'));
    EXPECT_EQ(dialog->Devices()["DT9834(00)"].channels[0].Text(cr::kUnit, 16), std::string(16, 'u'));
  }
  const ulvo::RIniFile ini(IniPath());
  EXPECT_EQ(ini.GetInt("ChannelListWidth", "Items", 0), 5);
  EXPECT_EQ(ini.GetString("ChannelListWidth", "ItemName1", ""), "Channel Name");
  EXPECT_EQ(ini.GetInt("ChannelListWidth", "ItemWidth1", 0), 200);

  // On a DT9836 dialog one range applies to every row of the device.
  CDt98CfgDlg one(d36_, folder_.string());
  one.SetModel("DT9836");
  one.FillList();
  one.OnCellEdited(3, 2, "+/-5V");
  for (int r = 1; r <= 12; ++r) EXPECT_EQ(one.List()->GetItemText(r, 2), "+/-5V") << r;
}

TEST_F(Dialogs, LiveMonitorOnTwoBoards) {
  Write("Quillon.ini", "[QUILLON]\nMON_MAXSAMPLES=170\n");
  auto dialog = Both();
  dialog->List()->CheckRow(17 + 4, true);
  dialog->show();
  EXPECT_FALSE(dialog->Expanded());
  const int collapsed = dialog->height();
  Find<QLineEdit>(dialog.get(), 5002)->setText("1000");
  dialog->ToggleMonitor();
  ASSERT_TRUE(dialog->MonitorRunning());
  EXPECT_TRUE(dialog->Expanded());
  EXPECT_GT(dialog->height(), collapsed);
  EXPECT_EQ(Find<QPushButton>(dialog.get(), 5021)->text(), "<< Stop Monitor");
  EXPECT_FALSE(Find<QWidget>(dialog.get(), 5024)->isEnabled());
  ASSERT_EQ(dialog->Graphs().size(), 2u);

  // One board's buffer is not drawn alone; its second one before the other's is given back.
  Turns(1);
  dialog->OnMonitorBuffer(d34_);
  dialog->OnMonitorBuffer(d34_);
  EXPECT_EQ(dialog->Refreshes(), 0);
  dialog->OnMonitorBuffer(d36_);
  EXPECT_EQ(dialog->Refreshes(), 2) << "one drawing per device once both delivered";
  Turns(6);
  EXPECT_GT(dialog->Refreshes(), 2);
  EXPECT_EQ(dialog->Graphs().at(d34_)->PointCount(), 170 / 4) << "at most MON_MAXSAMPLES raw samples a refresh";
  const MonitorGraph& g36 = *dialog->Graphs().at(d36_);
  EXPECT_DOUBLE_EQ(g36.LowLimit(), -10.0);
  EXPECT_DOUBLE_EQ(g36.HighLimit(), 10.0);
  dialog->grab().save(QString::fromStdString(OutputFolder() + "/ad-settings-monitor.png"));

  dialog->ToggleMonitor();
  EXPECT_FALSE(dialog->MonitorRunning());
  EXPECT_FALSE(dialog->Expanded());
  EXPECT_TRUE(dialog->Graphs().empty());
  EXPECT_EQ(Find<QPushButton>(dialog.get(), 5021)->text(), "Start Monitor >>");

  // Nothing checked: the button changes nothing.
  dialog->List()->CheckAll(false);
  dialog->ToggleMonitor();
  EXPECT_FALSE(dialog->MonitorRunning());
}

TEST_F(Dialogs, MonitorTiles) {
  const QRect area(0, 0, 400, 200);
  const std::vector<QRect> three = CDt98CfgDlg::TileRects(area, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[2], QRect(QPoint(3, 103), QPoint(196, 196)));
  EXPECT_EQ(CDt98CfgDlg::TileRects(area, 1)[0], QRect(QPoint(3, 3), QPoint(396, 196)));
  EXPECT_EQ(CDt98CfgDlg::TileRects(area, 2)[1].left(), 203);
}

TEST_F(Dialogs, MonitorGraphRangeAndSubsets) {
  QWidget parent;
  MonitorGraph graph(&parent);
  ChannelMap map{{0, NewChannelRecord(0)}, {1, NewChannelRecord(1)}, {2, NewChannelRecord(2)}};
  map[1].SetU16(cr::kRange, 1);
  map[2].SetU16(cr::kEquationType, 2);
  const std::vector<addin::ColourRef> colours = ChannelLineColours(IniPath());
  ASSERT_EQ(colours.size(), 15u);
  graph.LoadSetup("", map, colours);
  ASSERT_EQ(graph.CreateGraph({0, 0, 300, 200}, "Range"), 1);
  EXPECT_EQ(graph.Axes()[0]->channels[2]->colour, colours[2]);
  EXPECT_EQ(graph.Axes()[0]->channels[2]->linearEquation, 1);
  // A block of 3 channels and 4 samples between -3 and 12 volts.
  std::vector<std::uint8_t> block(addin::BlockBytesWithoutSamples(3) + 8 * 3 * 4, 0);
  addin::StoreU32(block.data() + 4, static_cast<std::uint32_t>(block.size()));
  addin::StoreU32(block.data() + addin::kBlockHeaderOffset + bh::kChannels, 3);
  addin::StoreU32(block.data() + addin::kBlockHeaderOffset + bh::kHeld, 4);
  addin::StoreS32(block.data() + addin::kBlockHeaderOffset + bh::kLastHeld, 3);
  std::uint8_t* rec = block.data() + addin::kChannelRecordsOffset;
  for (const auto& [n, r] : map) {
    std::memcpy(rec, r.b.data(), 160);
    rec += 160;
  }
  graph.SetDataRange(-3, 12);
  EXPECT_EQ(graph.Draw({addin::WaveBlockRef{block.data(), block.size()}}), 1);
  EXPECT_EQ(graph.SubsetCount(), 3);
  EXPECT_DOUBLE_EQ(graph.LowLimit(), -10.0);
  EXPECT_DOUBLE_EQ(graph.HighLimit(), 12.0);
  // A sixteenth channel takes the first colour again.
  ChannelMap sixteen;
  for (int c = 0; c < 16; ++c) sixteen[static_cast<std::int16_t>(c)] = NewChannelRecord(c);
  graph.LoadSetup("", sixteen, colours);
  EXPECT_EQ(graph.Axes()[0]->channels[15]->colour, colours[0]);
}

TEST_F(Dialogs, LinearEquationAndModelChoice) {
  CLinearEqu eq(nullptr, "DT9834(00)", 0, [] { return 2.0; });
  eq.type = 1;
  eq.physical2 = 100;
  eq.measured1 = 1;
  eq.measured2 = 5;
  eq.Init();
  Find<QLineEdit>(&eq, 5018)->setText("100");
  ASSERT_TRUE(eq.Update());
  EXPECT_FLOAT_EQ(eq.gradient, 25.0f);
  EXPECT_FLOAT_EQ(eq.intercept, -25.0f);
  EXPECT_EQ(Find<QLineEdit>(&eq, 5015)->text(), "25.000000");
  eq.show();
  eq.grab().save(QString::fromStdString(OutputFolder() + "/linear-equation.png"));
  // Both measured voltages 2.0: the gradient and intercept stay.
  eq.Measure(1);
  eq.Measure(2);
  ASSERT_TRUE(eq.Update());
  EXPECT_FLOAT_EQ(eq.gradient, 25.0f);

  win::MessageBoxScript script;
  eq.SetType(2);
  Find<QLineEdit>(&eq, 5015)->setText("1,5");
  eq.accept();
  EXPECT_EQ(eq.result(), 0) << "a refused number keeps the dialog open";
  ASSERT_EQ(script.calls().size(), 1u);
  EXPECT_EQ(script.calls()[0].caption, "Warning");

  CLinearEqu collective(nullptr, "", -1, nullptr);
  collective.Init();
  EXPECT_TRUE(Find<QRadioButton>(&collective, 5007)->isHidden());

  SelAdDevTypDlg choice("", {"DT9834", "DT9836"});
  EXPECT_EQ(Find<QRadioButton>(&choice, 5045)->text(), "DT9834");
  EXPECT_TRUE(Find<QRadioButton>(&choice, 5045)->isChecked());
  Find<QRadioButton>(&choice, 5046)->click();
  EXPECT_EQ(choice.Chosen(), "DT9836");
}

// In a Japanese session every text of the dialogs is Japanese, save the names, units and
// numbers that read the same in both languages.
TEST_F(Dialogs, TextsInJapanese) {
  const char* before = std::getenv("LC_ALL");
  const std::string saved = before ? before : "";
  ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
  const QStringList same = {"Hz", "OK", "SHRINKMARK", "DT9834", "DT9836"};
  auto untranslated = [&](QWidget& dialog) {
    QStringList found;
    if (!dialog.windowTitle().isEmpty() && dialog.windowTitle().toLatin1() == dialog.windowTitle().toUtf8())
      found << dialog.windowTitle();
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
      // The standard buttons take the toolkit's own translations.
      if (qobject_cast<QDialogButtonBox*>(w->parentWidget())) continue;
      QString text;
      if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
      else if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
      else if (auto* group = qobject_cast<QGroupBox*>(w)) text = group->title();
      text.remove(QRegularExpression("[<>.\\s]"));
      if (!text.isEmpty() && !same.contains(text) && text.toLatin1() == text.toUtf8()) found << text;
    }
    return found.join(" | ").toStdString();
  };
  CDt98CfgDlg settings(d34_, folder_.string());
  CLinearEqu equation(nullptr, "DT9834(00)", 0, [] { return 0.0; });
  SelAdDevTypDlg choice("", {"DT9834", "DT9836"});
  EXPECT_EQ(untranslated(settings), "");
  EXPECT_EQ(untranslated(equation), "");
  EXPECT_EQ(untranslated(choice), "");
  EXPECT_EQ(settings.windowTitle().toStdString(), "A/D 設定");
  if (before) ::setenv("LC_ALL", saved.c_str(), 1);
  else ::unsetenv("LC_ALL");
}

// The A/D Settings read whole in both languages: the template's places widened where the
// program's font needs more room (the monitor button with either of its texts).
TEST_F(Dialogs, TheSettingsReadWholeInEachLanguage) {
  using pelmora::uitest::TextLanguage;
  for (const auto& [language, table] : {std::pair{TextLanguage::kEnglish, ulvo::kStringTableEnglish},
                                        std::pair{TextLanguage::kJapanese, ulvo::kStringTableJapanese}}) {
    ulvo::SetThreadLanguage(table);
    CDt98CfgDlg settings(d34_, folder_.string());
    settings.show();
    pelmora::uitest::ExpectWindowWhole(settings, language, "ad_settings");
    Find<QPushButton>(&settings, 5021)->click();  // the monitor opens: its button reads "<< Stop Monitor"
    pelmora::uitest::ExpectWindowWhole(settings, language, "ad_settings_monitor");
    Find<QPushButton>(&settings, 5021)->click();
  }
  ulvo::SetThreadLanguage(0);
}

}  // namespace
}  // namespace quillon::test
