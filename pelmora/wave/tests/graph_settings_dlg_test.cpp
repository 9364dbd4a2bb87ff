#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include "common/ui/ToolTipListCtrl.h"
#include "common/ui/UiHooks.h"
#include "graph_fixture.h"
#include "pelmora/wave/GraphChannelList.h"
#include "pelmora/wave/GraphSettingsDlg.h"
#include "pelmora/wave/YAxisRangeDlg.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace pw = platform::window;
using namespace graph_test;

// A configuration of the channels of the blocks: one axis, every channel on it, `hidden` of
// them hidden (the last ones).
GraphConfig ConfigOf(const std::vector<int>& channelsPerBlock, int hidden = 0) {
  GraphConfig config;
  config.AddYAxisEntry(GraphAxisRecord("Voltage[V]", 1));
  int total = 0;
  for (int n : channelsPerBlock) total += n;
  int k = 0;
  for (std::size_t b = 0; b < channelsPerBlock.size(); ++b)
    for (int c = 0; c < channelsPerBlock[b]; ++c, ++k)
      config.AddChannelEntry(GraphChannelRecord(static_cast<int>(b), c, 0, 1, k < total - hidden ? 1 : 0, 0x0000FF));
  return config;
}

class GraphSettingsTest : public ::testing::Test {
 protected:
  std::unique_ptr<CGVCfgDlg> Open(const std::vector<int>& channelsPerBlock, const GraphConfig& config) {
    blocks.clear();
    std::vector<addin::WaveBlockRef> refs;
    for (std::size_t b = 0; b < channelsPerBlock.size(); ++b) {
      GraphBlockSpec spec;
      spec.channels = channelsPerBlock[b];
      spec.device = "DEV" + std::to_string(b);
      spec.units = {"V", "mm", "N", "Pa", "A", "K", "g"};
      blocks.push_back(MakeGraphBlock(spec));
    }
    for (const auto& b : blocks) refs.push_back(RefOf(b));
    auto dlg = std::make_unique<CGVCfgDlg>(refs, config, nullptr, &defaults,
                                           [this](const GraphConfig& c) { applied.push_back(c); });
    dlg->EnsureInitialised();
    return dlg;
  }
  std::vector<std::vector<std::uint8_t>> blocks;
  GraphSettingsDefaults defaults;
  std::vector<GraphConfig> applied;
  pw::MessageBoxScript boxes;
};

TEST_F(GraphSettingsTest, ColumnsAndNodeTextsWithOneAndTwoBlocks) {
  auto one = Open({2}, ConfigOf({2}));
  EXPECT_EQ(one->hiddenList->GetColumnCount(), 2);
  ASSERT_EQ(one->channelList->GetColumnCount(), 5);
  EXPECT_EQ(one->channelList->horizontalHeaderItem(0)->text(), "Channel No");
  EXPECT_EQ(one->channelList->horizontalHeaderItem(4)->text(), "Apply Linear Equation");
  EXPECT_EQ(one->channelList->colorColumn, 2);
  EXPECT_EQ(one->axisTree->topLevelItem(0)->child(0)->text(0), "[1] CH1");
  EXPECT_EQ(one->scaleEdit->text(), "Input Range");
  EXPECT_EQ(one->channelList->GetItemText(0, 4), "OFF");

  auto two = Open({2, 1}, ConfigOf({2, 1}));
  EXPECT_EQ(two->hiddenList->GetColumnCount(), 3);
  EXPECT_EQ(two->channelList->horizontalHeaderItem(0)->text(), "Input Device");
  EXPECT_EQ(two->channelList->colorColumn, 3);
  EXPECT_EQ(two->axisTree->topLevelItem(0)->child(2)->text(0), "DEV1 [1] CH1");
}

TEST_F(GraphSettingsTest, ExtraAxisForARecordNamingAMissingAxis) {
  GraphConfig config = ConfigOf({3});
  GraphConfig moved;
  moved.Gsc() = config.Gsc();
  moved.AddYAxisEntry(config.YAxes()[0]);
  for (GchcEntry e : config.Channels()) {
    if (e.channelIndex == 1) e.yAxisIndex = 3;
    moved.AddChannelEntry(e);
  }
  auto dlg = Open({3}, moved);
  ASSERT_EQ(dlg->Axes().size(), 2u);
  EXPECT_EQ(dlg->Axes()[1]->name, "mm");
  EXPECT_EQ(dlg->Axes()[1]->channels.size(), 1u);
  // A channel without any record: the dialog starts empty and refuses OK.
  GraphConfig missing = ConfigOf({2});
  auto empty = Open({3}, missing);
  EXPECT_TRUE(empty->Axes().empty());
  EXPECT_TRUE(empty->Hidden().empty());
  EXPECT_FALSE(empty->CheckSettings());
  EXPECT_NE(boxes.calls().back().text.find("no channel displayed"), std::string::npos);
}

TEST_F(GraphSettingsTest, SeparateJoinAndTheAxisLimit) {
  auto seven = Open({4, 3}, ConfigOf({4, 3}, 2));
  seven->OnSeparateAll();
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("is 6."), std::string::npos);
  EXPECT_EQ(boxes.calls()[0].caption, "Warning");
  EXPECT_EQ(boxes.calls()[0].style & pw::MB_ICONMASK, pw::MB_ICONERROR);
  EXPECT_EQ(seven->Axes().size(), 1u);
  EXPECT_FALSE(seven->IsModified());

  auto six = Open({6}, ConfigOf({6}, 1));
  six->OnSeparateAll();
  ASSERT_EQ(six->Axes().size(), 6u);
  EXPECT_TRUE(six->Hidden().empty());
  EXPECT_EQ(six->Axes()[2]->name, "N");
  EXPECT_EQ(six->Axes()[2]->scaleType, 1);  // from the former current axis
  EXPECT_TRUE(six->IsModified());
  six->OnAddYAxis();  // a seventh axis is refused
  EXPECT_EQ(six->Axes().size(), 6u);
  EXPECT_NE(boxes.calls().back().text.find("Y axis cannot be added"), std::string::npos);

  six->OnJoinAll();
  ASSERT_EQ(six->Axes().size(), 1u);
  EXPECT_EQ(six->Axes()[0]->name, "V");
  EXPECT_EQ(six->Axes()[0]->channels.size(), 6u);
}

TEST_F(GraphSettingsTest, RefusalsOfOkAndOfAxisNames) {
  auto dlg = Open({2}, ConfigOf({2}));
  dlg->OnAddYAxis();  // a new, empty axis; its name opens for editing
  EXPECT_TRUE(dlg->IsEditing());
  EXPECT_FALSE(dlg->IsModified());
  EXPECT_FALSE(dlg->EndAxisRename("", false));
  EXPECT_NE(boxes.calls().back().text.find("blank"), std::string::npos);
  EXPECT_FALSE(dlg->EndAxisRename("ABCDEFGHIJKLMNOPQ", false));  // 17 characters
  EXPECT_NE(boxes.calls().back().text.find("16"), std::string::npos);
  EXPECT_TRUE(dlg->EndAxisRename("ABCDEFGHIJKLMNOP", false));
  EXPECT_EQ(defaults.yAxisName, "ABCDEFGHIJKLMNOP");
  EXPECT_FALSE(dlg->IsModified());  // an axis without channels
  dlg->OnOK();
  EXPECT_NE(dlg->result(), 1);
  EXPECT_NE(boxes.calls().back().text.find("Y axis which has no channel"), std::string::npos);
  // A channel node cannot be renamed.
  dlg->axisTree->setCurrentItem(dlg->axisTree->topLevelItem(0)->child(0));
  EXPECT_FALSE(dlg->BeginAxisRename());
  // Removing the channel, then deleting the empty axis: OK passes.
  dlg->axisTree->setCurrentItem(dlg->axisTree->topLevelItem(1));
  dlg->OnDeleteYAxis();
  dlg->OnOK();
  EXPECT_EQ(dlg->result(), 1);
}

TEST_F(GraphSettingsTest, ApplyHandsTheConfigurationOverAndBuildKeepsHiddenChannels) {
  auto dlg = Open({3}, ConfigOf({3}));
  EXPECT_FALSE(dlg->applyButton->isEnabled());
  dlg->OnApply();
  EXPECT_TRUE(applied.empty());  // nothing modified
  dlg->axisTree->setCurrentItem(dlg->axisTree->topLevelItem(0)->child(1));
  dlg->OnHideChannel();
  EXPECT_EQ(dlg->Hidden().size(), 1u);
  EXPECT_EQ(dlg->hiddenList->GetItemCount(), 1);
  dlg->titleEdit->setText("Run 7");
  EXPECT_TRUE(dlg->applyButton->isEnabled());
  dlg->OnApply();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_TRUE(dlg->IsApplied());
  EXPECT_FALSE(dlg->IsModified());
  const GraphConfig& c = applied[0];
  EXPECT_EQ(c.GetTitle(), "Run 7");
  ASSERT_EQ(c.Channels().size(), 3u);
  EXPECT_EQ(c.Channels()[1].channelIndex, 1);
  EXPECT_EQ(c.Channels()[1].shown, 0);
  EXPECT_EQ(c.Channels()[1].yAxisIndex, 0);
  ASSERT_EQ(c.YAxes().size(), 1u);
  EXPECT_EQ(c.YAxes()[0].Name(), "Voltage[V]");
  // Back again: "=>" on the current axis.
  dlg->hiddenList->SelectRow(0);
  dlg->OnShowChannel();
  EXPECT_TRUE(dlg->Hidden().empty());
  EXPECT_EQ(dlg->Axes()[0]->channels.size(), 3u);
  dlg->OnCancel();
  EXPECT_EQ(dlg->result(), 2);
  EXPECT_TRUE(dlg->IsApplied());  // the caller restores its copy
}

TEST_F(GraphSettingsTest, ChannelCellsEditColourStyleAndEquation) {
  auto dlg = Open({2}, ConfigOf({2}));
  CGVChList* list = dlg->channelList;
  addin::GraphChannel* ch = list->ChannelAt(0);
  ASSERT_NE(ch, nullptr);
  dlg->chooseColor = [](COLORREF& c) {
    c = 0x123456;
    return true;
  };
  dlg->OnChannelDblClk(0, list->colorColumn);
  EXPECT_EQ(ch->colour, 0x123456u);
  QStringList choices;
  dlg->OnGetChoices(list->linearEquationColumn, &choices);
  EXPECT_EQ(choices, (QStringList{"OFF", "ON"}));
  choices.clear();
  dlg->OnGetChoices(list->colorColumn, &choices);
  EXPECT_TRUE(choices.isEmpty());
  list->OnEndEdit(0, list->linearEquationColumn, "ON");
  EXPECT_EQ(ch->linearEquation, 1);
  EXPECT_EQ(list->GetItemText(0, list->linearEquationColumn), "ON");
  // The line-style combo: identifier 9 is not in the table and opens on the first entry; Esc
  // keeps the identifier the cell had.
  ch->lineStyle = 9;
  dlg->show();
  QComboBox* box = list->OpenLineStyleCombo(0, list->lineStyleColumn);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentIndex(), 0);
  box->setCurrentIndex(5);
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(ch->lineStyle, 9);
  // Chosen and committed with Enter: position 5 is identifier 10, a solid line of width 2.
  box = list->OpenLineStyleCombo(0, list->lineStyleColumn);
  ASSERT_NE(box, nullptr);
  box->setCurrentIndex(5);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(ch->lineStyle, 10);
  EXPECT_TRUE(dlg->IsModified());
  const QPen wide = LineStylePen(10, Qt::black);
  EXPECT_EQ(wide.style(), Qt::SolidLine);
  EXPECT_EQ(wide.width(), 2);
  const QPen unknown = LineStylePen(9, Qt::black);
  EXPECT_EQ(unknown.style(), Qt::SolidLine);
  EXPECT_LE(unknown.width(), 1);
  dlg->grab().save(QString::fromStdString((GraphOutputDir() / "graph_settings_dialog.png").string()));
}

TEST_F(GraphSettingsTest, XFrequencyInSamplesWhenTheAxisCountsFrames) {
  defaults.xInSeconds = false;
  GraphConfig config = ConfigOf({2});
  config.Gsc().xGridSpacing = 0.25f;
  auto dlg = Open({2}, config);
  EXPECT_EQ(dlg->xFrequency->text(), "250");
  EXPECT_EQ(dlg->xUnit->text(), "[F]");
  dlg->xFrequency->setText("500");
  EXPECT_TRUE(dlg->OnNumberEdited(1739));
  EXPECT_FLOAT_EQ(dlg->BaseRecord().xGridSpacing, 0.5f);
  dlg->yFrequency->setText("1-2");
  EXPECT_FALSE(dlg->OnNumberEdited(1740));
  EXPECT_NE(boxes.calls().back().text.find("\"-\""), std::string::npos);
}

TEST(YAxisRange, OkChecksNumbersAndOrder) {
  pw::MessageBoxScript boxes;
  struct Case {
    int type;
    const char* min;
    const char* max;
    bool accepted;
    const char* refusal;
  } cases[] = {
      {2, "5", "5", true, nullptr},
      {2, "5", "4", false, "maximum value and minimum value"},
      {1, "5", "4", true, nullptr},           // kept, not used by the input range
      {2, "1.2.3", "4", false, "Two or more"},
      {0, "---", "", true, nullptr},
  };
  for (const Case& c : cases) {
    YAxisRangeDlg dlg(nullptr, 0, 0.0, 0.0);
    dlg.EnsureInitialised();
    (c.type == 0 ? dlg.dataRadio : c.type == 1 ? dlg.inputRadio : dlg.manualRadio)->setChecked(true);
    dlg.OnScaleRadio();
    EXPECT_EQ(dlg.minEdit->isEnabled(), c.type == 2);
    dlg.minEdit->setText(c.min);
    dlg.maxEdit->setText(c.max);
    boxes.clear();
    dlg.OnOK();
    EXPECT_EQ(dlg.result() == 1, c.accepted) << c.min << " " << c.max;
    if (c.accepted) {
      EXPECT_EQ(dlg.scaleType, c.type);
      EXPECT_EQ(dlg.maximum, std::atof(c.max));
    } else {
      ASSERT_EQ(boxes.calls().size(), 1u);
      EXPECT_NE(boxes.calls()[0].text.find(c.refusal), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace pelmora
