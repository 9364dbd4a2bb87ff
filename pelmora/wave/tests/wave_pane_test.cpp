// The waveform pane: its tabs, graphs and list kept in step with each other and the document,
// the comment written back, and the picture the video export draws.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>

#include <cstring>
#include <limits>
#include <memory>

#include "graph_fixture.h"
#include "pelmora/wave/WaveDataSet.h"
#include "pelmora/wave/WaveGraphView.h"
#include "pelmora/wave/WaveListTable.h"
#include "pelmora/wave/WaveListView.h"
#include "pelmora/wave/WaveTabView.h"
#include "platform/chart/Chart.h"

namespace pelmora {
namespace {

using namespace graph_test;
namespace cp = platform::chart::prop;

// A document of one frame per millisecond without images; it records the jumps asked of it.
class PaneDoc : public IWaveViewDocument {
 public:
  int DocType() const override { return type; }
  bool HasFrames() const override { return frames; }
  FramePos CurrentPos() const override { return pos; }
  double PositionTime(const FramePos& p) const override { return p.frame; }
  std::int32_t FrameAtTime(double ms) const override { return static_cast<std::int32_t>(std::lround(ms)); }
  bool IsPlaying() const override { return false; }
  void JumpToFrame(std::int16_t block, std::int32_t frame) override {
    ++jumps;
    pos = {block, frame};
  }
  int type = 13;
  bool frames = false;
  FramePos pos;
  int jumps = 0;
};

std::unique_ptr<CWaveDataSet> PaneDataSet(std::uint32_t rate, std::uint32_t samples) {
  GraphBlockSpec spec;
  spec.rate = rate;
  spec.samples = samples;
  const auto b = MakeGraphBlock(spec);
  auto* p = static_cast<std::uint8_t*>(AllocWaveMemory(b.size()));
  std::memcpy(p, b.data(), b.size());
  auto set = std::make_unique<CWaveDataSet>(WaveAddinFinder{});
  set->CreateFromBlocks({{p, b.size()}}, GraphDefaults{});
  return set;
}

class WavePaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    slow = PaneDataSet(1000, 1000);
    fast = PaneDataSet(2000, 2000);
    pane = std::make_unique<CMWaveTabView>(&doc);
    pane->resize(900, 500);
    pane->show();
    QApplication::processEvents();
  }
  PaneDoc doc;
  std::unique_ptr<CWaveDataSet> slow, fast;
  std::unique_ptr<CMWaveTabView> pane;
};

TEST_F(WavePaneTest, TabsByDocumentKind) {
  ASSERT_EQ(pane->GetTabCount(), 3);
  EXPECT_EQ(pane->Tabs()->tabText(0), "Graph");
  EXPECT_EQ(pane->Tabs()->tabText(1), "List");
  EXPECT_EQ(pane->Tabs()->tabText(2), "Comment");
  ASSERT_NE(pane->GraphView(), nullptr);
  ASSERT_NE(pane->ListView(), nullptr);
  ASSERT_NE(pane->EditView(), nullptr);
  // No list rows yet: no nearest time.
  EXPECT_EQ(pane->FindNearestTime(1.0), std::numeric_limits<double>::max());

  PaneDoc thumbnails;
  thumbnails.type = 9;
  CMWaveTabView small(&thumbnails);
  EXPECT_EQ(small.GetTabCount(), 2);
  EXPECT_EQ(small.EditView(), nullptr);
  EXPECT_EQ(small.CommentTab(), -1);
  small.OnActivatePage(2, CMWaveTabView::kCommentTab);  // a tab without a view: nothing
}

TEST_F(WavePaneTest, APickInOneGraphMovesTheOthersTheListAndTheDocumentOnce) {
  pane->SetWaveDataList({{slow.get(), 0x0000FF}, {fast.get(), 0x00FF00}});
  CWaveGraphView* graphs = pane->GraphView();
  ASSERT_EQ(graphs->Graphs().size(), 2u);
  // Two data sets share one time range.
  EXPECT_TRUE(graphs->Graphs()[0]->HasFixedXRange());
  EXPECT_TRUE(graphs->Graphs()[1]->HasFixedXRange());
  EXPECT_EQ(pane->ListView()->Table().RowCount(), 2000);

  graphs->Graphs()[0]->PESetCurIdex(100, false);
  QWidget* chart = platform::chart::ChartWidget(graphs->Graphs()[0]->Chart());
  ASSERT_NE(chart, nullptr);
  QTest::keyClick(chart, Qt::Key_Right);
  EXPECT_EQ(doc.jumps, 1);
  EXPECT_EQ(doc.pos.frame, 101);
  // The 2 kHz graph's cursor sits on the same time, and so does the list.
  EXPECT_EQ(platform::chart::GetInt(graphs->Graphs()[1]->Chart(), cp::kCursorPoint), 202);
  EXPECT_DOUBLE_EQ(pane->ListView()->SelectedTime(), 0.101);
  EXPECT_FALSE(pane->IsNotifying());

  // The document moves: graph and list follow.
  doc.pos = {0, 250};
  pane->OnDocumentPosition(doc.pos);
  EXPECT_EQ(platform::chart::GetInt(graphs->Graphs()[0]->Chart(), cp::kCursorPoint), 250);
  EXPECT_EQ(platform::chart::GetInt(graphs->Graphs()[1]->Chart(), cp::kCursorPoint), 500);
  EXPECT_DOUBLE_EQ(pane->ListView()->SelectedTime(), 0.25);
  EXPECT_EQ(pane->ListView()->currentIndex().row(), 500);
  EXPECT_DOUBLE_EQ(pane->FindNearestTime(250.2), 250.0);

  // A row picked in the list jumps the document too.
  const int jumps = doc.jumps;
  pane->ListView()->selectRow(20);
  EXPECT_EQ(doc.jumps, jumps + 1);
  EXPECT_EQ(doc.pos.frame, 10);
  EXPECT_EQ(platform::chart::GetInt(graphs->Graphs()[0]->Chart(), cp::kCursorPoint), 10);

  // While the document plays the graphs do not zoom; afterwards they do again.
  pane->BeginPlay();
  EXPECT_TRUE(pane->IsPlaying());
  for (const auto& g : graphs->Graphs()) EXPECT_EQ(platform::chart::GetInt(g->Chart(), cp::kZoomMode), 0);
  pane->EndPlay();
  EXPECT_FALSE(pane->IsPlaying());
  for (const auto& g : graphs->Graphs()) EXPECT_EQ(platform::chart::GetInt(g->Chart(), cp::kZoomMode), 3);

  pane->Tabs()->setCurrentIndex(0);
  EXPECT_TRUE(pane->grab().save(QString::fromStdString((GraphOutputDir() / "wave_pane_graphs.png").string())));
  pane->Tabs()->setCurrentIndex(1);
  EXPECT_TRUE(pane->grab().save(QString::fromStdString((GraphOutputDir() / "wave_pane_list.png").string())));
  std::string error;
  const std::string csv = (GraphOutputDir() / "wave_pane_list.csv").string();
  EXPECT_TRUE(pane->SaveList(csv, ListSeparatorForPath(csv), error)) << error;
}

TEST_F(WavePaneTest, CursorStyleAndLegendOffStayThroughARedraw) {
  pane->SetWaveData(slow.get());
  const auto& graph = *pane->GraphView()->Graphs()[0];
  pane->SetCursorStyle(3);
  pane->SetLegend(false);
  // A redraw (a changed setting or T=0 of the data set) draws the graph anew.
  pane->Refresh(1);
  EXPECT_EQ(platform::chart::GetInt(graph.Chart(), cp::kCursorType), 3);
  EXPECT_FALSE(graph.IsLegendShown());
  EXPECT_EQ(platform::chart::GetInt(graph.Chart(), cp::kTableShown), 0);
  SetGraphDisplaySettings({});
}

TEST_F(WavePaneTest, MoreDataSetsThanTheTilingHoldsDrawTheFirstSixteen) {
  const std::vector<WaveEntry> entries(17, WaveEntry{slow.get(), 0x0000FF});
  pane->SetWaveDataList(entries);
  const auto& graphs = pane->GraphView()->Graphs();
  ASSERT_EQ(graphs.size(), 17u);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_TRUE(graphs[i]->IsGraphWindow()) << i;
  EXPECT_FALSE(graphs[16]->IsGraphWindow());
}

TEST_F(WavePaneTest, OneDataSetKeepsItsRangeAndTheCommentGoesBack) {
  pane->SetWaveData(slow.get());
  ASSERT_EQ(pane->GraphView()->Graphs().size(), 1u);
  EXPECT_FALSE(pane->GraphView()->Graphs()[0]->HasFixedXRange());
  EXPECT_EQ(pane->ListView()->Table().HeaderLineCount(), 1);
  pane->Tabs()->setCurrentIndex(pane->CommentTab());
  CWaveEditView* edit = pane->EditView();
  edit->setFocus();
  QTest::keyClicks(edit, "first");
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClicks(edit, "second");
  // Leaving the edit writes the comment back.
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(edit, &leave);
  EXPECT_EQ(slow->GetComment(), "first\r\nsecond");
  EXPECT_TRUE(slow->IsCommentModified());
  pane->ClearWaveData();
  EXPECT_TRUE(pane->GraphView()->Graphs().empty());
  EXPECT_EQ(pane->ListView()->Table().RowCount(), 0);
}

TEST_F(WavePaneTest, ExportPictureHoldsEveryGraphInItsColouredFrame) {
  EXPECT_FALSE(pane->HasGraphList());
  EXPECT_TRUE(pane->RenderExportPicture(0.0).empty());
  pane->SetWaveDataList({{slow.get(), 0x0000FF}, {fast.get(), 0x00FF00}});
  ASSERT_TRUE(pane->HasGraphList());
  int width = 0, height = 0;
  pane->GetExportPictureSize(width, height);
  const CWaveGraphView* graphs = pane->GraphView();
  EXPECT_EQ(width, graphs->width() + 1);
  EXPECT_EQ(height, graphs->height() + 1);
  pane->PrepareExport();
  const platform::gdi::Dib picture = pane->RenderExportPicture(500.0);
  ASSERT_FALSE(picture.empty());
  EXPECT_EQ(picture.bitCount(), 24);
  EXPECT_EQ(picture.width(), width);
  // Left edge of the first graph's frame and of the second's, in their entries' colours.
  const std::vector<GraphRect> tiles = TileGraphRects(width, height, 2, 0, 0);
  EXPECT_EQ(picture.pixel(tiles[0].left, height / 2), 0x0000FFu);
  EXPECT_EQ(picture.pixel(tiles[1].left + 1, height / 2), 0x00FF00u);
  EXPECT_TRUE(pane->RestoreAfterExport());
}

}  // namespace
}  // namespace pelmora
