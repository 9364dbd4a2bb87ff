#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <memory>

#include "graph_fixture.h"
#include "pelmora/wave/GraphDrawer.h"
#include "platform/gdi/BmpFile.h"

namespace pelmora {
namespace {

namespace chart = platform::chart;
namespace cp = platform::chart::prop;
using namespace graph_test;

// The graph view's part: chart notifications go to the drawer.
class DrawerHost : public QWidget {
 public:
  bool event(QEvent* e) override {
    if (e->type() == chart::ChartCommandEvent::EventType() && drawer != nullptr) {
      const auto* c = static_cast<chart::ChartCommandEvent*>(e);
      result = drawer->OnGraphNotify(c->wParam, c->lParam, false, point, milliseconds, value);
      if (result == 1) ++moves;
      return true;
    }
    return QWidget::event(e);
  }
  PEGraphDrawer* drawer = nullptr;
  int result = -1;
  int moves = 0;
  int point = -1;
  double milliseconds = 0;
  double value = 0;
};

class GraphDrawerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GraphBlockSpec spec;
    spec.channels = 3;
    spec.equationOnChannel1 = true;
    block = MakeGraphBlock(spec);
    host.resize(800, 600);
    drawer = std::make_unique<PEGraphDrawer>(&host);
    host.drawer = drawer.get();
    config.Gsc().insideBackground = 0x000000;
    config.Gsc().outsideBackground = 0x404040;
    // Two axes: the first unnamed; channel 2 names axis 3, which does not exist.
    config.AddYAxisEntry(GraphAxisRecord("", 0));
    config.AddYAxisEntry(GraphAxisRecord("Force[N]", 2, -5.0, 5.0));
    config.AddChannelEntry(GraphChannelRecord(0, 0, 0, 1, 1, 0x00FFFF));
    config.AddChannelEntry(GraphChannelRecord(0, 1, 1, 10, 1, 0xFF00FF, 1));
    config.AddChannelEntry(GraphChannelRecord(0, 2, 3, 1, 1, 0x00FF00));
  }
  int Plot(const GraphRect& rect = {0, 0, 640, 480}) {
    drawer->SetGraphConfig(config);
    return drawer->CreatePlotGraph2(rect, 33025, {RefOf(block)}, true, "Voltage[V]");
  }
  std::vector<std::uint8_t> block;
  DrawerHost host;
  std::unique_ptr<PEGraphDrawer> drawer;
  GraphConfig config;
};

TEST(GraphTiles, RowsAndColumnsByCount) {
  struct Case {
    int count, rects;
    GraphRect second;
  } cases[] = {
      {1, 1, {}},
      {2, 2, {503, 3, 996, 396}},     // side by side
      {3, 4, {503, 3, 996, 196}},     // two rows of two, the fourth left over
      {10, 16, {253, 3, 496, 96}},
  };
  for (const Case& c : cases) {
    const auto rects = TileGraphRects(1000, 400, c.count, 3, 3);
    ASSERT_EQ(static_cast<int>(rects.size()), c.rects) << c.count;
    EXPECT_EQ(rects[0].left, 3);
    EXPECT_EQ(rects[0].top, 3);
    if (c.count > 1) {
      EXPECT_EQ(rects[1].left, c.second.left) << c.count;
      EXPECT_EQ(rects[1].right, c.second.right) << c.count;
      EXPECT_EQ(rects[1].bottom, c.second.bottom) << c.count;
    }
  }
  const int symbols[][2] = {{1, 38}, {2, 39}, {7, 44}, {8, 38}, {10, 87}, {12, 89}, {0, 38}};
  for (const auto& s : symbols) EXPECT_EQ(LineStyleToSymbol(s[0]), s[1]) << s[0];
}

TEST_F(GraphDrawerTest, PlotsShownChannelsByAxisWithTheirScales) {
  ASSERT_EQ(Plot(), 1);
  const auto h = drawer->Chart();
  // The channel on the missing axis 3 is not plotted.
  EXPECT_EQ(chart::GetInt(h, cp::kSubsets), 2);
  EXPECT_EQ(chart::GetInt(h, cp::kPoints), 1000);
  EXPECT_EQ(drawer->SubsetLabels(), (std::vector<std::string>{"CH1", "CH2"}));
  chart::SetInt(h, cp::kWorkingAxis, 0);
  EXPECT_EQ(chart::GetText(h, cp::kAxisTitle), "Voltage[V]");
  EXPECT_EQ(chart::GetInt(h, cp::kYScaleControl), 0);
  chart::SetInt(h, cp::kWorkingAxis, 1);
  EXPECT_EQ(chart::GetText(h, cp::kAxisTitle), "Force[N]");
  EXPECT_EQ(chart::GetInt(h, cp::kYScaleControl), 3);
  double min = 0;
  chart::GetArray(h, cp::kManualYMin, &min);
  EXPECT_EQ(min, -5.0);
  // Values: channel 0 as sampled; channel 1 through its equation 2x + 1.
  double ms = 0, value = 0;
  ASSERT_EQ(drawer->GetPointValue(0, 250, ms, value), 1);
  EXPECT_DOUBLE_EQ(ms, 250.0);
  EXPECT_NEAR(value, GraphSample(0, 250), 1e-6);
  ASSERT_EQ(drawer->GetPointValue(1, 250, ms, value), 1);
  EXPECT_NEAR(value, 2 * GraphSample(1, 250) + 1, 1e-5);
  EXPECT_EQ(drawer->TimeToPoint(12.4), 12);
  EXPECT_EQ(drawer->GetPointValue(2, 0, ms, value), 0);
  // The legend rows: one per channel and a blank row between the axes.
  chart::SetInt(h, cp::kWorkingTable, 0);
  EXPECT_EQ(chart::GetInt(h, cp::kTableRows), 3);
}

TEST_F(GraphDrawerTest, CursorIsClampedAndTheLegendFollowsIt) {
  ASSERT_EQ(Plot(), 1);
  const auto h = drawer->Chart();
  EXPECT_EQ(drawer->PESetCurIdex(5000, false), 1);
  EXPECT_EQ(chart::GetInt(h, cp::kCursorPoint), 999);
  EXPECT_EQ(chart::GetTableText(h, 0, 0, 0), "+0.999");
  EXPECT_EQ(chart::GetTableText(h, 0, 0, 2), "CH1");
  EXPECT_EQ(chart::GetTableText(h, 0, 2, 0), "+4.998");  // 2 x 1.999 + 1, after the blank row
  EXPECT_EQ(chart::GetTableText(h, 1, 0, 0), "+0.999000");
  double ms = 0;
  EXPECT_EQ(drawer->GetCursorTime(ms), 1);
  EXPECT_DOUBLE_EQ(ms, 999.0);
  // With the legend hidden, nothing is written.
  drawer->SetLegendShown(false);
  EXPECT_EQ(drawer->SetCurChLegend(10), 1);
  EXPECT_EQ(chart::GetTableText(h, 0, 0, 0), "+0.999");
  // Nothing saved: nothing restored.
  EXPECT_EQ(drawer->RestoreCursor(), 0);
  drawer->SaveCursor();
  drawer->PESetCurIdex(3, true);
  drawer->RestoreCursor();
  EXPECT_EQ(chart::GetInt(h, cp::kCursorPoint), 999);
  // Updates switched off by the chart: the cursor stays.
  chart::SetInt(h, 2916, 1);
  EXPECT_EQ(drawer->PESetCurIdex(5, false), 0);
  EXPECT_EQ(chart::GetInt(h, cp::kCursorPoint), 999);
}

TEST_F(GraphDrawerTest, ZoomGridAndFixedRange) {
  ASSERT_EQ(Plot(), 1);
  const auto h = drawer->Chart();
  EXPECT_EQ(drawer->PERangeZoom(0.5, 0.5), 0);
  EXPECT_EQ(drawer->PERangeZoom(0.2, 0.4), 1);
  EXPECT_EQ(chart::GetInt(h, cp::kZoomMode), 3);
  EXPECT_EQ(chart::GetInt(h, cp::kZoomWindow), 1);
  drawer->ResetZoom();
  EXPECT_EQ(chart::GetInt(h, cp::kZoomWindow), 0);
  // Vertical grid lines every 0.1 s over a fixed second: 10 lines.
  config.Gsc().gridFlags = 1;
  config.Gsc().xGridSpacing = 0.1f;
  drawer->SetGraphConfig(config);
  drawer->SetFixedXRange(0.0, 1.0);
  ASSERT_EQ(drawer->CreatePlotGraph2({0, 0, 640, 480}, 33025, {RefOf(block)}, true, "Voltage[V]"), 1);
  for (int axisWidth : {150, 250}) {
    // The axis areas are the chart's width less its margins.
    drawer->MoveGraph({0, 0, 640, 480});
    chart::SetInt(h, cp::kWorkingAxis, 0);
    int r[4] = {};
    chart::GetArray(drawer->Chart(), cp::kAxisRect, r);
    const int margins = 640 - (r[2] - r[0]);
    drawer->MoveGraph({0, 0, axisWidth + margins, 480});
    chart::SetInt(drawer->Chart(), cp::kWorkingAxis, 0);
    chart::GetArray(drawer->Chart(), cp::kAxisRect, r);
    ASSERT_EQ(r[2] - r[0], axisWidth);
    // 15 pixels apart is too close (dropped); 25 stays.
    EXPECT_EQ(chart::GetInt(drawer->Chart(), cp::kGridLines), axisWidth == 150 ? 3 : 2) << axisWidth;
  }
  double xmin = -1;
  chart::GetArray(drawer->Chart(), cp::kManualXMin, &xmin);
  EXPECT_EQ(chart::GetInt(drawer->Chart(), cp::kManualXScale), 3);
  EXPECT_EQ(xmin, 0.0);
  // On the sample axis the fixed range is in sample numbers at the plotted rate, also on a
  // graph's first plot (1000 Hz: 0.1 s to 0.5 s is 100 to 500).
  PEGraphDrawer fresh(&host);
  fresh.SetGraphConfig(config);
  fresh.SetFixedXRange(0.1, 0.5);
  ASSERT_EQ(fresh.CreatePlotGraph2({0, 0, 640, 480}, 33025, {RefOf(block)}, false, "Voltage[V]"), 1);
  double xmax = -1;
  chart::GetArray(fresh.Chart(), cp::kManualXMin, &xmin);
  chart::GetArray(fresh.Chart(), cp::kManualXMax, &xmax);
  EXPECT_EQ(xmin, 100.0);
  EXPECT_EQ(xmax, 500.0);
}

TEST_F(GraphDrawerTest, PicksByMouseAndKeys) {
  ASSERT_EQ(Plot(), 1);
  const auto h = drawer->Chart();
  QWidget* w = chart::ChartWidget(h);
  drawer->PESetCurIdex(100, false);
  // Outside the plotting area and on no data point: no move, cursor kept.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(host.result, 0);
  EXPECT_EQ(chart::GetInt(h, cp::kCursorPoint), 100);
  // Inside the first axis area at about 0.6 s: the nearest channel of that axis at that sample.
  chart::SetInt(h, cp::kWorkingAxis, 0);
  int r[4] = {};
  chart::GetArray(h, cp::kAxisRect, r);
  int axis = -1;
  double x = 0, y = 0;
  int px = r[0] + 1;
  for (; px < r[2]; ++px) {
    chart::PixelToGraph(h, &axis, px, (r[1] + r[3]) / 2, &x, &y, 0, 0, 0);
    if (x >= 0.6) break;
  }
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(px, r[1] + 2));
  EXPECT_EQ(host.result, 1);
  EXPECT_NEAR(host.point, 600, 2);
  EXPECT_NEAR(host.milliseconds, 600, 2);
  EXPECT_EQ(chart::GetInt(h, cp::kCursorSubset), 0);
  // Up and Down do not make the next cursor move a user move; Right does.
  const int moves = host.moves;
  QTest::keyClick(w, Qt::Key_Up);
  EXPECT_EQ(host.moves, moves);
  QTest::keyClick(w, Qt::Key_Right);
  EXPECT_EQ(host.moves, moves + 1);
  EXPECT_EQ(host.point, chart::GetInt(h, cp::kCursorPoint));
}

TEST_F(GraphDrawerTest, ImageCopyCarriesTheMarkerAndPrintsToPdf) {
  SetGraphDisplaySettings({1, true, false});
  ASSERT_EQ(Plot(), 1);
  drawer->SetupGrid();
  int width = 0, height = 0;
  ASSERT_EQ(drawer->GetImageSize(width, height), 1);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  const platform::gdi::Dib dib = drawer->CopyImageAt(500.0);
  ASSERT_FALSE(dib.empty());
  EXPECT_EQ(dib.bitCount(), 24);
  EXPECT_TRUE(dib.isBottomUp());
  EXPECT_EQ(dib.width(), 640);
  // The marker: a vertical line in the inverse of the black inside background, at 0.5 s.
  const auto h = drawer->Chart();
  chart::SetInt(h, cp::kWorkingAxis, 0);
  int r[4] = {};
  chart::GetArray(h, cp::kAxisRect, r);
  int whiteRows = 0;
  for (int x = (r[0] + r[2]) / 2 - 2; x <= (r[0] + r[2]) / 2 + 2; ++x)
    for (int y = r[1] + 5; y < r[3] - 5; ++y) whiteRows += dib.pixel(x, y) == 0xFFFFFF;
  EXPECT_GT(whiteRows, (r[3] - r[1]) / 2);
  EXPECT_EQ(chart::GetTableText(h, 1, 0, 0), "+0.500000");
  EXPECT_EQ(platform::gdi::writeBmpFile((GraphOutputDir() / "graph_with_marker.bmp").string(), dib), platform::gdi::BmpStatus::Ok);
  drawer->HideCursorMarkers(false);
  drawer->SaveCursor();
  EXPECT_EQ(drawer->RestoreCursor(), 1);

  const auto pdf = GraphOutputDir() / "graph_print.pdf";
  std::filesystem::remove(pdf);
  chart::SetPrintOutputFile(pdf.string());
  drawer->PrintGraph();
  chart::SetPrintOutputFile({});
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
  EXPECT_EQ(chart::GetInt(h, cp::kPrinting), 0);
}

TEST(GraphDrawer, NoParentOrNoBlockCreatesNothing) {
  PEGraphDrawer orphan(nullptr);
  const auto block = MakeGraphBlock({});
  EXPECT_EQ(orphan.CreatePlotGraph2({0, 0, 100, 100}, 1, {RefOf(block)}, true, "V"), 0);
  QWidget parent;
  PEGraphDrawer drawer(&parent);
  EXPECT_EQ(drawer.CreatePlotGraph2({0, 0, 100, 100}, 1, {}, true, "V"), 0);
  EXPECT_EQ(drawer.MoveGraph({0, 0, 10, 10}), 0);
  // A block that claims more samples than it holds plots what it holds.
  auto cut = MakeGraphBlock({});
  cut.resize(cut.size() - 8 * 2 * 10);
  GraphConfig config;
  config.AddYAxisEntry(GraphAxisRecord("V"));
  config.AddChannelEntry(GraphChannelRecord(0, 1, 0, 1, 1, 0xFF));
  drawer.SetGraphConfig(config);
  ASSERT_EQ(drawer.CreatePlotGraph2({0, 0, 300, 200}, 1, {RefOf(cut)}, false, "V"), 1);
  EXPECT_EQ(chart::GetInt(drawer.Chart(), cp::kPoints), 990);
}

TEST(GraphDrawer, SampleAxisKeepsSampleNumbersBeyondSinglePrecision) {
  // Sample numbers above 2^24 have no exact single-precision X: the point's own sample number
  // gives its number, its time and the legend's cursor cell.
  QWidget parent;
  PEGraphDrawer drawer(&parent);
  GraphBlockSpec spec;
  spec.first = 20000001;
  spec.samples = 100;
  const auto block = MakeGraphBlock(spec);
  GraphConfig config;
  config.AddYAxisEntry(GraphAxisRecord("V"));
  config.AddChannelEntry(GraphChannelRecord(0, 0, 0, 1, 1, 0xFF));
  drawer.SetGraphConfig(config);
  ASSERT_EQ(drawer.CreatePlotGraph2({0, 0, 300, 200}, 1, {RefOf(block)}, false, "V"), 1);
  int sample = 0;
  ASSERT_EQ(drawer.GetPointSampleNo(0, 2, sample), 1);
  EXPECT_EQ(sample, 20000003);
  double ms = 0, value = 0;
  ASSERT_EQ(drawer.GetPointValue(0, 2, ms, value), 1);
  EXPECT_DOUBLE_EQ(ms, 20000003.0);  // at 1000 Hz
  EXPECT_EQ(drawer.PESetLegendText(2), 1);
  EXPECT_EQ(chart::GetTableText(drawer.Chart(), 1, 0, 0), "20000003");
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

TEST(GraphBase, SettingUpTheSameChartAgainKeepsNoFormerAxis) {
  QWidget parent;
  addin::PEWvadGraph graph(&parent);
  for (int a = 0; a < 3; ++a) graph.Axes().push_back(std::make_unique<addin::GraphYAxis>());
  ASSERT_EQ(graph.CreateGraphWindow({0, 0, 300, 200}, 1, true), 1);
  graph.SetupSubSet("V");
  std::int32_t counts[8] = {};
  EXPECT_EQ(platform::chart::GetArray(graph.Chart(), platform::chart::prop::kSubsetsOnAxis, counts), 3);
  graph.Axes().resize(1);
  graph.SetupSubSet("V");
  EXPECT_EQ(platform::chart::GetArray(graph.Chart(), platform::chart::prop::kSubsetsOnAxis, counts), 1);
}

}  // namespace
}  // namespace pelmora
